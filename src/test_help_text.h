// The help screen as a user must see it, for tests: its 16 texts and the pause prompt.
#pragma once

#include <set>
#include <string>
#include <vector>

// A captured beep, then the text.
inline std::u16string Beeped(const std::u16string& Text) { return u"\a" + Text; }

inline const std::u16string kHelpPrompt = u"Taste drücken zum Fortsetzen...\r\n";

inline std::vector<std::u16string> HelpTexts(const std::u16string& Program) {
  return {
      u"Dieses Programm ersetzt einen String in Dateien.",
      u"",
      u"Syntax: " + Program + u" <Indatei> <Suche> <Ersetze> [/G] [/V] [/?|/H]",
      u"",
      u"Indatei     =  Einzulesende Datei oder Wildcards (*?).",
      u"Suche       =  Zu suchender String.",
      u"Ersetze     =  Ersetzungsstring.",
      u"/G          =  Groß-/Kleinschreibung beachten.",
      u"/V          =  Es werden auch Unterverzeichnisse durchsucht.",
      u"/? oder /H  =  Zeigt diese Hilfe.",
      u"",
      u"Eingabe von Such- und Ersetzungs-Sonderzeichen:\r\n"
      u"  ^A = Zeilenschaltung\r\n"
      u"  ^B = Seitenumbruch\r\n"
      u"  ^n = ASCII-Wert (n=1-255)\r\n"
      u"  ^T = Tabulator\r\n"
      u"  ^^ = ^-Zeichen",
      u"",
      u"Beispiel1: " + Program + u" x:\\test\\Indatei.txt Gesucht^a Ersetzt^b /G",
      u"Beispiel2: " + Program + u" c:\\Ordner\\*.txt Gesucht Ersetzt /V",
      u"",
  };
}

// The whole help, with the prompt before each text whose number (from 1) is in PauseBefore.
inline std::u16string HelpScreen(const std::u16string& Program, const std::set<int>& PauseBefore = {}) {
  std::u16string Screen;
  int Number = 0;
  for (const std::u16string& Text : HelpTexts(Program)) {
    if (PauseBefore.count(++Number)) Screen += kHelpPrompt;
    Screen += Text + u"\r\n";
  }
  return Screen;
}
