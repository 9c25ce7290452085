/*
 * Checks an argument list that is already sorted and fills JobSettings from it. Switches are
 * handled first, then the count of file arguments, then the input path's drive and folder. The
 * search and replace texts are stored only once everything has passed. Each failure writes help
 * and/or a message, with a beep for path errors, and returns false so the run does not start.
 */
#include "check_command_line.h"

#include <string>

#include "help_screen.h"
#include "job_settings.h"
#include "lu_disk.h"
#include "lu_konsole.h"
#include "lu_parameter.h"
#include "platform.h"

bool CheckCommandLine() {
  // An empty list stands for the process arguments.
  const TParamClass Params({}, TCharSet{u'/'}, true);
  return CheckArguments(Params);
}

bool CheckArguments(const TParamClass& Params) {
  // Help wins over everything after it, but an unknown switch before it is reported first.
  for (int32_t I = 1; I <= Params.ParameterCount(); ++I) {
    const std::u16string Switch = Params.Parameter(I);
    // The switches are compared in upper case because, as the tests show, Parameter gives "/h" as
    // "/H" and "/help" as "/Help".
    if (Switch == u"/?" || Switch == u"/H") {
      ShowHelp(false);
      return false;
    }
    if (Switch == u"/G") {
      JobSettings.CaseSensitive = true;
    } else if (Switch == u"/V") {
      JobSettings.WithSubfolders = true;
    } else {
      // Unlike the help switch, this path passes true; the tests expect it to produce a beep
      // before the help.
      ShowHelp(true);
      ConsoleWriteLn(u"Der Parameter \"" + Switch + u"\" existiert nicht!");
      return false;
    }
  }

  // Exactly three are needed. The tests show that a blank argument counts as none and that '|'
  // splits one argument into two.
  if (Params.DateienCount() != 3) {
    ShowHelp(true);
    ConsoleWriteLn(u"Es müssen Indatei, Such- und Ersetzungsstring angegeben werden!");
    return false;
  }

  // The tests show a relative path resolved against the working folder, '\' taken as a separator,
  // ".." removed and doubled separators merged.
  JobSettings.InFile = ExpandFileName(Params.Dateien(1));
  if (!DriveReady(JobSettings.InFile)) {
    Beep();
    ConsoleWriteLn(u"Das Laufwerk " + DriveName(JobSettings.InFile) + u" ist nicht betriebsbereit!");
    return false;
  }
  const std::u16string Folder = ExtractFilePath(JobSettings.InFile);
  // The folder keeps its trailing separator, which the message shows. An empty folder part is not
  // checked.
  if (!Folder.empty() && !DirectoryExists(Folder)) {
    Beep();
    ConsoleWriteLn(u"Der Ordner \"" + Folder + u"\" existiert nicht!");
    return false;
  }
  // A folder named without a mask stands for all of its files.
  if (DirectoryExists(JobSettings.InFile))
    JobSettings.InFile = IncludeTrailingPathDelimiter(JobSettings.InFile);
  if (ExtractFileName(JobSettings.InFile).empty()) JobSettings.InFile += u"*.*";

  // The strings are stored as given; characters such as '^' are not interpreted here.
  JobSettings.SearchText = Params.Dateien(2);
  JobSettings.ReplaceText = Params.Dateien(3);
  return true;
}
