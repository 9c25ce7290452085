// The text of one file, as a list of lines held in one string, and the encoding to save it in.
#pragma once

#include <string>
#include <string_view>

class TDisk;

enum class TTextEncoding { SystemCodePage, Utf8, Utf16LE, Utf16BE };

class TTextFile {
 public:
  // Reads the file and decodes it by its byte-order mark (none: the system code page). Raises
  // EFileError when the file cannot be read, its UTF-8 after a UTF-8 mark is invalid, or a UTF-16
  // body is one single byte; the text is empty then.
  void LoadFromFile(TDisk& Disk, const std::u16string& Path);
  void LoadFromBytes(std::string_view Bytes);

  // Every line followed by CR LF, the last one included; empty for no lines.
  const std::u16string& Text() const { return text_; }
  // Cuts Text into lines at CR LF, a lone CR or a lone LF; a final break starts no further line.
  void SetText(std::u16string Text);

  TTextEncoding Encoding() const { return encoding_; }

  // False when saving the lines would not give back all of the loaded file: a NUL in it, the last
  // odd byte of UTF-16, or bytes that do not survive a round trip through the system code page.
  bool HoldsAllContent() const;

  // The byte-order mark of the loaded encoding, then the lines in it.
  void Encode(std::string& Bytes) const;
  // Saves Encode's bytes without ever leaving the file damaged (safe_save.h).
  void SaveToFile(TDisk& Disk, const std::u16string& Path);

 private:
  bool Decode();
  std::string_view Body() const;

  std::string bytes_;  // the loaded file, kept until the next load
  std::u16string text_;
  std::string encoded_;
  TTextEncoding encoding_ = TTextEncoding::SystemCodePage;
};
