// The text of one file, as a list of lines held in one string, and the encoding to save it in.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TDisk;
class TFileReader;
class TPendingSave;

enum class TTextEncoding { SystemCodePage, Utf8, Utf16LE, Utf16BE };

// A loaded file keeps its bytes and is decoded piece by piece only where its text is needed: to
// find the first occurrence of a search string, and again while it is saved with the replacement
// made on the way. Neither its whole text nor a whole new text is ever held, so a large file costs
// little more memory than its bytes. A file in which the search string cannot occur is not decoded
// at all, and where it gives the same bytes, UTF-8 is replaced in without decoding. A UTF-8 file
// larger than a block is not even held whole: it stays open, and its bytes are read again, a block
// at a time, wherever they are needed; blocks end after a LF, so no character and no occurrence of
// a string without line breaks is ever parted between two.
class TTextFile {
 public:
  static constexpr size_t kBlockBytes = 8 * 1024 * 1024;

  explicit TTextFile(size_t BlockBytes = kBlockBytes);
  ~TTextFile();
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;

  // Reads the file and detects its encoding by its byte-order mark (none: the system code page).
  // Raises EFileError when the file cannot be read, its UTF-8 after a UTF-8 mark is invalid, or a
  // UTF-16 body is one single byte; the text is empty then.
  void LoadFromFile(TDisk& Disk, const std::u16string& Path);
  void LoadFromBytes(std::string_view Bytes);
  // Reads the rest of a file held open, which is then closed; for a rewrite of that very file.
  void ReadWhole();

  // Every line followed by CR LF, the last one included; empty for no lines.
  std::u16string Text() const;
  // Cuts Text into lines at CR LF, a lone CR or a lone LF; a final break starts no further line.
  void SetText(std::u16string Text);
  // Replaces every occurrence of OldPattern by NewPattern in Text, as ReplaceAll does, and cuts the
  // result into lines as SetText does; true when at least one was replaced.
  bool Replace(std::u16string_view OldPattern, std::u16string_view NewPattern, bool IgnoreCase);

  TTextEncoding Encoding() const { return encoding_; }

  // False when saving the lines would not give back all of the loaded file: a NUL in it, the last
  // odd byte of UTF-16, or bytes that do not survive a round trip through the system code page.
  bool HoldsAllContent() const;

  // The byte-order mark of the loaded encoding, then the lines in it.
  void Encode(std::string& Bytes) const;
  // Writes Encode's bytes as the new content of a save (safe_save.h); a file held open is closed
  // then, so that the save can take its place.
  void SaveTo(TPendingSave& Save);

 private:
  class TEncodedText;
  struct TReplacement {
    std::u16string OldPattern, NewPattern;
    bool IgnoreCase = false;
  };

  void Load(std::unique_ptr<TFileReader> Reader);
  bool Validate();
  std::string_view Body() const;
  template <typename Take>
  bool ForEachBodyBlock(Take TakeBlock) const;
  bool DecodesAsUtf8() const;
  bool ReplacesInBytes(const TReplacement& Replacement) const;
  template <typename Take>
  void ForEachLoadedPiece(Take TakePiece) const;
  template <typename Take>
  void ForEachPiece(Take TakePiece) const;
  template <typename Put>
  void EncodePieces(Put PutBytes) const;
  template <typename Put>
  void ReplaceInBytes(Put PutBytes) const;

  size_t blockBytes_;
  std::string bytes_;  // the loaded file, kept until the next load; its mark alone while held open
  std::unique_ptr<TFileReader> reader_;  // the loaded file held open, read a block at a time
  mutable std::string block_;
  TTextEncoding encoding_ = TTextEncoding::SystemCodePage;
  // The text is text_ once it was set; before, it is the text of bytes_ with replacement_ made.
  bool textSet_ = false;
  std::u16string text_;
  std::optional<TReplacement> replacement_;
};
