#include "help_screen.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "lu_konsole.h"

namespace {

// Number of lines in Text: its CR LF pairs plus one.
int32_t LineCount(std::u16string_view Text) {
  int32_t Count = 1;
  for (size_t Pos = Text.find(u"\r\n"); Pos != std::u16string_view::npos;
       Pos = Text.find(u"\r\n", Pos + 2))
    ++Count;
  return Count;
}

class THelpPager {
 public:
  // The banner and the empty lines around it already stand above the help.
  THelpPager() : FHelpLineCount(4) {}

  // Writes Text, after a pause when it would push the help's first lines out of the window.
  void HelpLine(std::u16string_view Text) {
    FHelpLineCount += LineCount(Text);
    if (!ConsoleInfo.NoConsoleWindow && FHelpLineCount >= ConsoleInfo.WindowHeight - 2) {
      ConsoleWrite(u"Taste drücken zum Fortsetzen...");
      ReadKey();
      ConsoleWriteLn(u"");
      FHelpLineCount = LineCount(Text);
    }
    ConsoleWriteLn(Text);
  }

 private:
  int32_t FHelpLineCount;
};

}  // namespace

void ShowHelp(bool WithBeep) {
  THelpPager Pager;
  if (WithBeep) Beep();
  const std::u16string Program = ProgramFileName();
  Pager.HelpLine(u"Dieses Programm ersetzt einen String in Dateien.");
  Pager.HelpLine(u"");
  Pager.HelpLine(u"Syntax: " + Program + u" <Indatei> <Suche> <Ersetze> [/G] [/V] [/?|/H]");
  Pager.HelpLine(u"");
  Pager.HelpLine(u"Indatei     =  Einzulesende Datei oder Wildcards (*?).");
  Pager.HelpLine(u"Suche       =  Zu suchender String.");
  Pager.HelpLine(u"Ersetze     =  Ersetzungsstring.");
  Pager.HelpLine(u"/G          =  Groß-/Kleinschreibung beachten.");
  Pager.HelpLine(u"/V          =  Es werden auch Unterverzeichnisse durchsucht.");
  Pager.HelpLine(u"/? oder /H  =  Zeigt diese Hilfe.");
  Pager.HelpLine(u"");
  Pager.HelpLine(
      u"Eingabe von Such- und Ersetzungs-Sonderzeichen:\r\n"
      u"  ^A = Zeilenschaltung\r\n"
      u"  ^B = Seitenumbruch\r\n"
      u"  ^n = ASCII-Wert (n=1-255)\r\n"
      u"  ^T = Tabulator\r\n"
      u"  ^^ = ^-Zeichen");
  Pager.HelpLine(u"");
  Pager.HelpLine(u"Beispiel1: " + Program + u" x:\\test\\Indatei.txt Gesucht^a Ersetzt^b /G");
  Pager.HelpLine(u"Beispiel2: " + Program + u" c:\\Ordner\\*.txt Gesucht Ersetzt /V");
  Pager.HelpLine(u"");
}
