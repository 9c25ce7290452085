/*
 * Drives ProcessFolder and FinishFiles on a virtual disk under V:\data with scripted keys. Each
 * test fills the disk, switches on a failure or a size limit, sets the keys, runs one folder, and
 * then checks the console output, the stored bytes, the attributes, the counters in JobSettings
 * and the Cancelled flag. The fixture supplies disk, keys and output. In the HeldBackLines tests,
 * saves are not done until FinishFiles, so those tests check which lines are held back and what an
 * Escape undoes.
 */
#include "folder_processing.h"

#include <gtest/gtest.h>

#include <deque>

#include "file_list.h"
#include "job_settings.h"
#include "lu_konsole.h"
#include "test_job_fixture.h"
#include "test_keys.h"
#include "test_virtual_disk.h"

namespace {

using namespace std::string_literals;

// Keys typed ahead are what the poll for Escape sees; keys typed at a prompt reach only the wait
// for a key. EscapeAtPoll makes Escape arrive just before that poll (counted from 1).
class TTimedKeys : public TInputSource {
 public:
  // Each call is one poll for Escape. The call whose count reaches EscapeAtPoll queues an Escape
  // as typed ahead, so that same poll already sees it. The default of 0 never matches, because the
  // count starts at 1.
  int Pending() override {
    if (++polls_ == EscapeAtPoll) TypedAhead.push_back(TScriptedKeys::Escape());
    return static_cast<int>(TypedAhead.size());
  }
  bool Read(InputRecord& Record) override {
    // Keys typed ahead are always read first. AtPrompt is used only once none are left, so a
    // prompt that comes after an Escape poll still sees that Escape. The call returns false when
    // both queues are empty.
    std::deque<InputRecord>& keys = TypedAhead.empty() ? AtPrompt : TypedAhead;
    if (keys.empty()) return false;
    Record = keys.front();
    keys.pop_front();
    return true;
  }

  std::deque<InputRecord> TypedAhead, AtPrompt;
  int EscapeAtPoll = 0;

 private:
  int polls_ = 0;
};

// These bit values are the ones the virtual disk stores and records in AttributesSet. They are the
// Windows values for read-only, hidden, system and archive.
constexpr uint32_t kReadOnly = 1, kHidden = 2, kSystem = 4, kArchive = 32;

const std::u16string kA = u"V:\\data\\a.txt", kB = u"V:\\data\\b.txt", kC = u"V:\\data\\c.txt";

class FolderProcessing : public TJobFixture<TTimedKeys> {
 protected:
  // The folder ends in a backslash, as ProcessFolder requires.
  void Process() { ProcessFolder(u"V:\\data\\"); }

  static std::u16string Line(const std::u16string& Path, std::u16string_view Outcome) {
    return u"Bearbeite: \"" + Path + u"\"..." + std::u16string(Outcome) + u"\r\n";
  }
};

// c.doc does not match the mask. "ALT" is replaced too, so matching ignores case. Each line end
// becomes CRLF, and the last line gets one as well, which gives "neu\r\nneu\r\n".
TEST_F(FolderProcessing, ChangesMatchingFilesAndLeavesTheOthers) {
  disk.AddFile(kA, "alt\nALT");
  disk.AddFile(kB, "nichts");
  disk.AddFile(u"V:\\data\\c.doc", "alt");
  Process();
  EXPECT_EQ(u"\r\n" + Line(kA, u"Verändert!") + Line(kB, u"Belassen!"), output);
  EXPECT_EQ("neu\r\nneu\r\n", disk.File(kA).Bytes);
  EXPECT_EQ("nichts", disk.File(kB).Bytes);
  EXPECT_EQ(2, JobSettings.FilesProcessed);
  EXPECT_EQ(1, JobSettings.FilesChanged);
  EXPECT_EQ(3u, disk.Paths().size());  // no temporary file left
}

// Only the attributes that block a write are lifted. Attributes are restored where they were
// lifted (a, and b even though b is left) or where the file was saved (c, which is a new file with
// 0). d needs nothing lifted and is not changed, so it gets no SetAttributes call.
TEST_F(FolderProcessing, LiftsOnlyWhatBlocksAndRestoresOnlyWhatChanged) {
  disk.AddFile(kA, "alt", kReadOnly | kHidden | kSystem | kArchive);
  disk.AddFile(kB, "nichts", kReadOnly);
  disk.AddFile(kC, "alt", 0);
  disk.AddFile(u"V:\\data\\d.txt", "nichts", kArchive);  // needs nothing lifted: no call at all
  Process();
  EXPECT_EQ("neu\r\n", disk.File(kA).Bytes);
  EXPECT_EQ(kReadOnly | kHidden | kSystem | kArchive, disk.File(kA).Attributes);
  EXPECT_EQ(kReadOnly, disk.File(kB).Attributes);
  EXPECT_EQ(0u, disk.File(kC).Attributes);
  const std::vector<std::pair<std::u16string, uint32_t>> restored = {
      {kA, kReadOnly | kHidden | kSystem | kArchive}, {kB, kReadOnly}, {kC, 0}};
  EXPECT_EQ(restored, disk.AttributesSet);
}

// The prompt starts with a bell. Any key other than Escape goes on, and the failed file still
// counts as processed: 2 processed, 1 changed.
TEST_F(FolderProcessing, ReadFailurePromptsAndGoesOnWithTheNextFile) {
  disk.AddFile(kA, "alt");
  disk.AddFile(kB, "alt");
  disk.ReadFails = {kA};
  keys.AtPrompt = {TScriptedKeys::Key('X', u'x')};
  Process();
  EXPECT_EQ(
      u"\r\nBearbeite: \"" + kA + u"\"...\aLesefehler! (Taste)...\r\n" + Line(kB, u"Verändert!"),
      output);
  EXPECT_EQ("alt", disk.File(kA).Bytes);
  EXPECT_EQ(2, JobSettings.FilesProcessed);
  EXPECT_EQ(1, JobSettings.FilesChanged);
  EXPECT_FALSE(JobSettings.Cancelled);
}

// b is never announced, so only a counts.
TEST_F(FolderProcessing, EscapeAtAPromptCancels) {
  disk.AddFile(kA, "alt");
  disk.AddFile(kB, "alt");
  disk.ReadFails = {kA};
  keys.AtPrompt = {TScriptedKeys::Escape()};
  Process();
  EXPECT_EQ(u"\r\nBearbeite: \"" + kA + u"\"...\aLesefehler! (Taste)...\r\n", output);
  EXPECT_EQ("alt", disk.File(kB).Bytes);
  EXPECT_EQ(1, JobSettings.FilesProcessed);
  EXPECT_TRUE(JobSettings.Cancelled);
}

// The temporary file is written, but putting it in place fails. The original keeps its bytes and
// its lifted attributes, and only kA is left on the disk.
TEST_F(FolderProcessing, WriteFailureAfterTheTemporaryFileWasWrittenKeepsTheOriginal) {
  disk.AddFile(kA, "alt", kReadOnly | kArchive);
  disk.PutInPlaceFails = true;
  keys.AtPrompt = {TScriptedKeys::Key(13, u'\r')};
  Process();
  EXPECT_EQ(u"\r\nBearbeite: \"" + kA + u"\"...\aSchreibfehler! (Taste)...\r\n", output);
  EXPECT_EQ("alt", disk.File(kA).Bytes);
  EXPECT_EQ(kReadOnly | kArchive, disk.File(kA).Attributes);
  EXPECT_EQ(std::vector<std::u16string>{kA}, disk.Paths());
  EXPECT_EQ(1, JobSettings.FilesProcessed);
  EXPECT_EQ(0, JobSettings.FilesChanged);
}

// With "neuer Text", a would grow from 11 to 34 bytes. b has two links, so it is rewritten in
// place and would grow from 5 to 14 bytes. Neither fits into 4 bytes, and FreeSpace is back at 4
// afterwards, so nothing stays allocated.
TEST_F(FolderProcessing, AFullDiskFailsTheWriteAndKeepsTheOriginal) {
  disk.AddFile(kA, "alt alt alt");
  disk.AddFile(kB, "x alt", 0, 2);  // shared by two hard links: rewritten in place
  disk.FreeSpace = 4;
  JobSettings.ReplaceText = u"neuer Text";
  Process();
  const std::u16string failed = u"\aSchreibfehler! (Taste)...\r\n";
  EXPECT_EQ(
      u"\r\nBearbeite: \"" + kA + u"\"..." + failed + u"Bearbeite: \"" + kB + u"\"..." + failed,
      output);
  EXPECT_EQ("alt alt alt", disk.File(kA).Bytes);
  EXPECT_EQ("x alt", disk.File(kB).Bytes);
  EXPECT_EQ(2u, disk.Paths().size());
  EXPECT_EQ(4u, disk.FreeSpace);
  EXPECT_EQ(0, JobSettings.FilesChanged);
}

// The 13 bytes become 9, so an in-place rewrite needs no free space.
TEST_F(FolderProcessing, AFileSharedByHardLinksIsRewrittenInPlace) {
  disk.AddFile(kA, "alt und alt\r\n", 0, 2);
  disk.FreeSpace = 0;  // the text gets shorter: no space needed
  JobSettings.ReplaceText = u"n";
  Process();
  EXPECT_EQ("n und n\r\n", disk.File(kA).Bytes);
  EXPECT_EQ(1, JobSettings.FilesChanged);
}

// Long enough that the new bytes are written while the old ones are still being read.
TEST_F(FolderProcessing, AFileReadInBlocksIsTakenInWholeBeforeItIsRewrittenInPlace) {
  // 300000 lines of "alt\n" are 1.2 MB, and the expected content is 1.5 MB. EXPECT_TRUE on ==
  // keeps a failure from printing both strings.
  FileList = std::make_unique<TTextFile>(4096);
  std::string old, replaced;
  for (int line = 0; line < 300000; ++line) {
    old += "alt\n";
    replaced += "neu\r\n";
  }
  disk.AddFile(kA, old, 0, 2);
  Process();
  EXPECT_TRUE(disk.File(kA).Bytes == replaced);
}

// No temporary file can be made, so both files are rewritten in place. a grows by 3 bytes and uses
// up all the space. b would grow from 7 to 11 bytes, so it fails, and the key X goes on.
TEST_F(FolderProcessing, AFolderThatTakesNoNewFileGetsItsFilesRewrittenInPlace) {
  disk.AddFile(kA, "alt");
  disk.AddFile(kB, "alt alt");
  disk.TemporaryRefused = true;
  disk.FreeSpace = 3;  // enough for a's growth, not for b's
  JobSettings.ReplaceText = u"neu!";
  keys.AtPrompt = {TScriptedKeys::Key('X', u'x')};
  Process();
  EXPECT_EQ("neu!\r\n", disk.File(kA).Bytes);
  EXPECT_EQ("alt alt", disk.File(kB).Bytes);
  EXPECT_EQ(2u, disk.Paths().size());
  EXPECT_EQ(1, JobSettings.FilesChanged);
}

// With unknown attributes, nothing is lifted or restored. a is still written, while b stays
// read-only and fails.
TEST_F(FolderProcessing, AttributesThatCannotBeReadAreNeverSet) {
  disk.AddFile(kA, "alt", kArchive);
  disk.AddFile(kB, "alt", kReadOnly);  // stays read-only, so it cannot be written
  disk.AttributeReadFails = {kA, kB};
  keys.AtPrompt = {TScriptedKeys::Key('X', u'x')};
  Process();
  EXPECT_EQ(u"\r\n" + Line(kA, u"Verändert!") + u"Bearbeite: \"" + kB +
                u"\"...\aSchreibfehler! (Taste)...\r\n",
            output);
  EXPECT_EQ("neu\r\n", disk.File(kA).Bytes);
  EXPECT_EQ("alt", disk.File(kB).Bytes);
  EXPECT_EQ(kReadOnly, disk.File(kB).Attributes);
  EXPECT_TRUE(disk.AttributesSet.empty());
}

// The target is gone after the replace, so the only file left is the temporary one with the new
// bytes, and it is not counted as changed.
TEST_F(FolderProcessing, AHalfDoneReplaceKeepsTheTemporaryFileWithTheNewContent) {
  disk.AddFile(kA, "alt");
  disk.PutInPlaceLosesTarget = true;
  Process();
  const std::vector<std::u16string> paths = disk.Paths();
  ASSERT_EQ(1u, paths.size());
  EXPECT_NE(kA, paths[0]);
  EXPECT_EQ("neu\r\n", disk.File(paths[0]).Bytes);
  EXPECT_EQ(0, JobSettings.FilesChanged);
}

// kB has a mark followed by an odd number of bytes. Both files are reported as binary with no bell
// and no prompt.
TEST_F(FolderProcessing, ContentTheLinesCannotHoldIsLeftWithoutAPrompt) {
  disk.AddFile(kA, "alt\0\x01"s);
  disk.AddFile(kB,
               "\xFF\xFE"
               "a\0l\0t\0!"s);  // UTF-16 with a last odd byte
  Process();
  EXPECT_EQ(u"\r\n" + Line(kA, u"Belassen (Binärdaten)!") + Line(kB, u"Belassen (Binärdaten)!"),
            output);
  EXPECT_EQ("alt\0\x01"s, disk.File(kA).Bytes);
  EXPECT_EQ(2, JobSettings.FilesProcessed);
  EXPECT_EQ(0, JobSettings.FilesChanged);
}

TEST_F(FolderProcessing, EscapeStopsBeforeTheNextFile) {
  disk.AddFile(kA, "alt");
  disk.AddFile(kB, "alt");
  disk.AddFile(kC, "alt");
  // Poll 1 comes before a and poll 2 before b, so the Escape stops the run before b is announced.
  keys.EscapeAtPoll = 2;
  Process();
  EXPECT_EQ(u"\r\n" + Line(kA, u"Verändert!"), output);
  EXPECT_EQ("alt", disk.File(kB).Bytes);
  EXPECT_EQ(1, JobSettings.FilesProcessed);
  EXPECT_TRUE(JobSettings.Cancelled);
}

TEST_F(FolderProcessing, OnlyTheFirstFileOfTheRunEndsTheOpenLine) {
  disk.AddFile(kA, "x");
  // Any count above 0 means the open line was already ended, so no leading CRLF is written.
  JobSettings.FilesProcessed = 5;
  Process();
  EXPECT_EQ(Line(kA, u"Belassen!"), output);
}

// A save still on its way to the disk holds back the lines of the files after it, which are read
// meanwhile: the lines, counters and prompts come as if each file were done before the next.
class HeldBackLines : public FolderProcessing {
 protected:
  void SetUp() override {
    FolderProcessing::SetUp();
    // Saves stay unfinished until FinishFiles waits for them.
    disk.FlushesLater = true;
  }
};

TEST_F(HeldBackLines, ComeInOrderOnceTheSavesAreDone) {
  disk.AddFile(kA, "alt");
  disk.AddFile(kB, "nichts");
  disk.AddFile(kC, "alt");
  Process();
  // a's save is still pending, so its line stays open and b and c, though read, are not written
  // yet.
  EXPECT_EQ(u"\r\nBearbeite: \"" + kA + u"\"...", output);
  EXPECT_EQ("alt", disk.File(kA).Bytes);
  FinishFiles();
  EXPECT_EQ(u"\r\n" + Line(kA, u"Verändert!") + Line(kB, u"Belassen!") + Line(kC, u"Verändert!"),
            output);
  EXPECT_EQ("neu\r\n", disk.File(kA).Bytes);
  EXPECT_EQ("neu\r\n", disk.File(kC).Bytes);
  EXPECT_EQ(3, JobSettings.FilesProcessed);
  EXPECT_EQ(2, JobSettings.FilesChanged);
  EXPECT_EQ(3u, disk.Paths().size());
}

// a's save fails only when it is finished, and the Escape at its prompt drops b and c, which were
// read after it. c's pending save is discarded, and the read-only bits lifted from b and c are put
// back. No temporary file is left: 3 paths.
TEST_F(HeldBackLines, EscapeAtAFailedSaveTakesBackTheFilesReadAfterIt) {
  disk.PutInPlaceFails = true;
  disk.AddFile(kA, "alt");
  disk.AddFile(kB, "nichts", kReadOnly);
  disk.AddFile(kC, "alt", kReadOnly);
  keys.AtPrompt.push_back(TScriptedKeys::Escape());
  Process();
  FinishFiles();
  EXPECT_EQ(u"\r\nBearbeite: \"" + kA + u"\"...\aSchreibfehler! (Taste)...\r\n", output);
  EXPECT_TRUE(JobSettings.Cancelled);
  EXPECT_EQ(1, JobSettings.FilesProcessed);
  EXPECT_EQ(0, JobSettings.FilesChanged);
  EXPECT_EQ("alt", disk.File(kC).Bytes);
  EXPECT_EQ(kReadOnly, disk.File(kB).Attributes);
  EXPECT_EQ(kReadOnly, disk.File(kC).Attributes);
  EXPECT_EQ(3u, disk.Paths().size());
}

TEST_F(HeldBackLines, EscapeBeforeAFileFinishesTheSavesBeforeIt) {
  disk.AddFile(kA, "alt");
  disk.AddFile(kB, "alt");
  disk.AddFile(kC, "alt");
  // Polls 1, 2 and 3 come before a, b and c. The Escape before c still lets FinishFiles complete
  // the saves of a and b.
  keys.EscapeAtPoll = 3;
  Process();
  FinishFiles();
  EXPECT_EQ(u"\r\n" + Line(kA, u"Verändert!") + Line(kB, u"Verändert!"), output);
  EXPECT_TRUE(JobSettings.Cancelled);
  EXPECT_EQ("neu\r\n", disk.File(kB).Bytes);
  EXPECT_EQ("alt", disk.File(kC).Bytes);
}

TEST_F(HeldBackLines, AnEscapeAlreadyTakenAnswersTheFailedSavesPrompt) {
  disk.PutInPlaceFails = true;
  disk.AddFile(kA, "alt");
  disk.AddFile(kB, "nichts");
  // The Escape taken at poll 2, before b, answers a's later prompt, so b is never announced and
  // the X key is never read.
  keys.EscapeAtPoll = 2;
  keys.AtPrompt.push_back(TScriptedKeys::Key('X', u'x'));
  Process();
  FinishFiles();
  EXPECT_EQ(u"\r\nBearbeite: \"" + kA + u"\"...\aSchreibfehler! (Taste)...\r\n", output);
  EXPECT_EQ(1u, keys.AtPrompt.size());  // no key was waited for
  EXPECT_EQ(1, JobSettings.FilesProcessed);
}

}  // namespace
