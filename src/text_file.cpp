#include "text_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "byte_probe.h"
#include "disk.h"
#include "line_breaks.h"
#include "lu_replace.h"
#include "platform.h"
#include "safe_save.h"
#include "utf8.h"

namespace {

struct TMark {
  TTextEncoding Encoding;
  std::string_view Bytes;
};

// Tested in this order; the system code page has no mark.
constexpr TMark kMarks[] = {
    {TTextEncoding::Utf8, "\xEF\xBB\xBF"},
    {TTextEncoding::Utf16LE, "\xFF\xFE"},
    {TTextEncoding::Utf16BE, "\xFE\xFF"},
};

// Text is decoded this many units at a time: the pieces stay in the processor's cache.
constexpr size_t kPieceUnits = 64 * 1024;
// Encoded bytes are written in blocks of this size.
constexpr size_t kWriteBlock = 1024 * 1024;
// UTF-8 replaced in without decoding is taken this many bytes at a time.
constexpr size_t kPieceBytes = 256 * 1024;

TTextEncoding DetectEncoding(std::string_view Bytes) {
  for (const TMark& mark : kMarks)
    if (Bytes.starts_with(mark.Bytes)) return mark.Encoding;
  return TTextEncoding::SystemCodePage;
}

std::string_view MarkOf(TTextEncoding Encoding) {
  for (const TMark& mark : kMarks)
    if (mark.Encoding == Encoding) return mark.Bytes;
  return {};
}

// Units of Body, two bytes each; a last odd byte is no part of the text.
void DecodeUtf16(std::string_view Body, bool BigEndian, char16_t* Text) {
  const size_t units = Body.size() / 2;
  const auto* bytes = reinterpret_cast<const unsigned char*>(Body.data());
  const int high = BigEndian ? 0 : 1;
  for (size_t i = 0; i < units; ++i)
    Text[i] = static_cast<char16_t>(bytes[2 * i + high] << 8 | bytes[2 * i + 1 - high]);
}

void EncodeUtf16(std::u16string_view Text, bool BigEndian, std::string& Bytes) {
  const size_t start = Bytes.size();
  Bytes.resize(start + 2 * Text.size());
  const int high = BigEndian ? 0 : 1;
  char* out = Bytes.data() + start;
  for (size_t i = 0; i < Text.size(); ++i) {
    out[2 * i + high] = static_cast<char>(Text[i] >> 8);
    out[2 * i + 1 - high] = static_cast<char>(Text[i] & 0xFF);
  }
}

bool IsHighSurrogate(char16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }

bool HasSurrogate(std::u16string_view Text) {
  return std::any_of(Text.begin(), Text.end(),
                     [](char16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDFFF; });
}

std::string Utf8Of(std::u16string_view Text) {
  std::string bytes;
  EncodeUtf8(Text, bytes);
  return bytes;
}

// Collects bytes into blocks for PutBytes; short pieces, as dense occurrences give them, are
// copied without a call into the library.
template <typename Put>
class TBlockWriter {
 public:
  // Blocks hold up to BlockSize bytes: a small file needs no block of the full size.
  TBlockWriter(Put& PutBytes, size_t BlockSize)
      : put_(PutBytes), block_(std::min(BlockSize, kWriteBlock), '\0') {}

  void Write(const char* Bytes, size_t Length) {
    if (used_ + Length > block_.size()) {
      Flush();
      if (Length > block_.size()) {
        put_(std::string_view(Bytes, Length));
        return;
      }
    }
    char* out = block_.data() + used_;
    if (Length <= 16) {
      for (size_t i = 0; i < Length; ++i) out[i] = Bytes[i];
    } else {
      std::memcpy(out, Bytes, Length);
    }
    used_ += Length;
  }
  void Write(std::string_view Bytes) { Write(Bytes.data(), Bytes.size()); }

  void Flush() {
    if (used_ > 0) put_(std::string_view(block_.data(), used_));
    used_ = 0;
  }

 private:
  Put& put_;
  std::string block_;
  size_t used_ = 0;
};

bool HasNulUnit(std::string_view Utf16Body) {
  for (size_t i = 0; i + 1 < Utf16Body.size(); i += 2)
    if (Utf16Body[i] == 0 && Utf16Body[i + 1] == 0) return true;
  return false;
}

bool HasNulByte(std::string_view Body) {
  return std::memchr(Body.data(), 0, Body.size()) != nullptr;
}

// Bytes given whole, read as a file is.
class TBytesReader : public TFileReader {
 public:
  explicit TBytesReader(std::string_view Bytes) : bytes_(Bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t Offset, char* Bytes, size_t Size) override {
    if (Offset >= bytes_.size()) return 0;
    const size_t got = std::min<size_t>(Size, bytes_.size() - static_cast<size_t>(Offset));
    std::memcpy(Bytes, bytes_.data() + Offset, got);
    return got;
  }

 private:
  std::string bytes_;
};

}  // namespace

// The saved bytes of a text file, made while they are written.
class TTextFile::TEncodedText : public TFileContent {
 public:
  explicit TEncodedText(TTextFile& File) : file_(File) {}
  uint64_t Size() const override {
    uint64_t size = 0;
    file_.EncodePieces([&](std::string_view Block) { size += Block.size(); });
    return size;
  }
  void WriteTo(TFileWriter& Writer) const override;
  void Detach() override { file_.ReadWhole(); }

 private:
  TTextFile& file_;
};

TTextFile::TTextFile(size_t BlockBytes) : blockBytes_(std::max<size_t>(BlockBytes, 1)) {}

TTextFile::~TTextFile() = default;

void TTextFile::LoadFromFile(TDisk& Disk, const std::u16string& Path) {
  try {
    Load(Disk.OpenFile(Path));
  } catch (...) {
    bytes_.clear();
    SetText({});
    throw;
  }
  if (!Validate()) throw EFileError(u"Ungültiger Text in " + Path);
}

void TTextFile::LoadFromBytes(std::string_view Bytes) {
  Load(std::make_unique<TBytesReader>(Bytes));
  if (!Validate()) throw EFileError(u"Ungültiger Text");
}

void TTextFile::Load(std::unique_ptr<TFileReader> Reader) {
  reader_.reset();
  bytes_.clear();
  const uint64_t size = Reader->Size();
  if (size > blockBytes_) {
    char head[3];
    bytes_.assign(head, Reader->ReadAt(0, head, sizeof head));
    encoding_ = DetectEncoding(bytes_);
    if (DecodesAsUtf8()) {
      bytes_.resize(MarkOf(encoding_).size());
      reader_ = std::move(Reader);
      return;
    }
  }
  // The file as it is now: its size when opened, or less if it shrinks while it is read.
  bytes_.resize(static_cast<size_t>(size));
  bytes_.resize(Reader->ReadAt(0, bytes_.data(), bytes_.size()));
}

void TTextFile::ReadWhole() {
  if (!reader_) return;
  std::string whole(bytes_);
  ForEachBodyBlock([&](std::string_view Block) {
    whole.append(Block);
    return true;
  });
  bytes_ = std::move(whole);
  reader_.reset();
}

bool TTextFile::Validate() {
  encoding_ = DetectEncoding(bytes_);
  textSet_ = false;
  text_.clear();
  replacement_.reset();
  bool valid = true;
  switch (encoding_) {
    case TTextEncoding::Utf8:
      valid = ForEachBodyBlock([](std::string_view Block) { return IsValidUtf8(Block); });
      break;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
      valid = Body().size() != 1;
      break;
    case TTextEncoding::SystemCodePage:
      break;
  }
  if (!valid) SetText({});
  return valid;
}

// The whole body of a file not held open.
std::string_view TTextFile::Body() const {
  return std::string_view(bytes_).substr(MarkOf(encoding_).size());
}

// Calls TakeBlock(block) with the body, block by block until it returns false; false then. A block
// ends after a LF, or where the file ends; a stretch without one makes a longer block.
template <typename Take>
bool TTextFile::ForEachBodyBlock(Take TakeBlock) const {
  if (!reader_) return TakeBlock(Body());
  uint64_t offset = bytes_.size();
  size_t kept = 0;  // bytes after the last block's LF, at the start of block_
  for (;;) {
    if (block_.size() < kept + blockBytes_) block_.resize(kept + blockBytes_);
    const size_t wanted = block_.size() - kept;
    const size_t got = reader_->ReadAt(offset, block_.data() + kept, wanted);
    offset += got;
    const bool end = got < wanted;
    const size_t filled = kept + got;
    // The last LF is near the end of what was read now; what was kept has none.
    size_t cut = filled;
    while (!end && cut > kept && block_[cut - 1] != '\n') --cut;
    if (cut == kept && !end) {
      kept = filled;
      continue;
    }
    if (cut > 0 && !TakeBlock(std::string_view(block_.data(), cut))) return false;
    if (end) return true;
    kept = filled - cut;
    std::memmove(block_.data(), block_.data() + cut, kept);
  }
}

bool TTextFile::DecodesAsUtf8() const {
  return encoding_ == TTextEncoding::Utf8 ||
         (encoding_ == TTextEncoding::SystemCodePage && OsSystemCodePageIsUtf8());
}

// Calls TakePiece(piece) with the loaded text, line ends made CR LF, piece by piece until it
// returns false.
template <typename Take>
void TTextFile::ForEachLoadedPiece(Take TakePiece) const {
  TLineBreaks breaks;
  std::u16string decoded;
  std::u16string piece(2 * kPieceUnits, u'\0');
  const auto normalized = [&](std::u16string_view Units) {
    return TakePiece(std::u16string_view(piece.data(), breaks.Normalize(Units, piece.data())));
  };
  if (DecodesAsUtf8()) {
    decoded.resize(kPieceUnits);
    const bool whole = ForEachBodyBlock([&](std::string_view Block) {
      while (!Block.empty()) {
        const std::string_view bytes = Block.substr(0, Utf8PieceEnd(Block, kPieceUnits));
        Block.remove_prefix(bytes.size());
        if (!normalized(std::u16string_view(decoded.data(), DecodeUtf8Escaped(bytes, decoded.data()))))
          return false;
      }
      return true;
    });
    if (!whole) return;
  } else if (encoding_ == TTextEncoding::SystemCodePage) {
    const std::string_view body = Body();
    // The system's own conversion takes the text whole.
    OsDecodeSystemCodePage(body, decoded);
    for (std::u16string_view rest = decoded; !rest.empty();
         rest.remove_prefix(std::min(rest.size(), kPieceUnits)))
      if (!normalized(rest.substr(0, kPieceUnits))) return;
  } else {
    decoded.resize(kPieceUnits);
    std::string_view body = Body();
    body = body.substr(0, body.size() / 2 * 2);
    while (!body.empty()) {
      const std::string_view bytes = body.substr(0, 2 * kPieceUnits);
      body.remove_prefix(bytes.size());
      DecodeUtf16(bytes, encoding_ == TTextEncoding::Utf16BE, decoded.data());
      if (!normalized(std::u16string_view(decoded.data(), bytes.size() / 2))) return;
    }
  }
  const size_t last = breaks.Finish(piece.data());
  if (last > 0) TakePiece(std::u16string_view(piece.data(), last));
}

// Calls TakePiece(piece) with the text, piece by piece.
template <typename Take>
void TTextFile::ForEachPiece(Take TakePiece) const {
  if (textSet_) {
    TakePiece(std::u16string_view(text_));
    return;
  }
  if (!replacement_) {
    ForEachLoadedPiece([&](std::u16string_view Piece) {
      TakePiece(Piece);
      return true;
    });
    return;
  }
  const TReplacement& replacement = *replacement_;
  TReplacer replacer(replacement.OldPattern, replacement.NewPattern, replacement.IgnoreCase);
  // The loaded text has its breaks as CR LF already; only a break put in or taken apart by the
  // replacement needs another look.
  const bool keepsBreaks = KeepsLineBreaks(replacement.OldPattern, replacement.NewPattern);
  TLineBreaks breaks;
  std::u16string replaced, piece;
  const auto replace = [&](std::u16string_view Units, bool Last) {
    replaced.clear();
    replacer.Replace(Units, Last, replaced);
    if (keepsBreaks) {
      TakePiece(std::u16string_view(replaced));
      return;
    }
    piece.clear();
    breaks.Normalize(replaced, piece);
    if (Last) breaks.Finish(piece);
    TakePiece(std::u16string_view(piece));
  };
  ForEachLoadedPiece([&](std::u16string_view Piece) {
    replace(Piece, false);
    return true;
  });
  replace({}, true);
}

// Replacing in the bytes of UTF-8 gives what decoding, replacing and encoding gives when the
// search is exact and both strings are whole characters without a line break: UTF-8 is
// self-synchronizing, so the bytes of a character string occur in valid UTF-8 exactly where the
// string occurs in its text, and an invalid byte, decoded as a lone surrogate, is part of no
// occurrence; a CR or LF byte is always a line break of its own, made CR LF on the bytes.
bool TTextFile::ReplacesInBytes(const TReplacement& Replacement) const {
  return DecodesAsUtf8() && !Replacement.IgnoreCase && !Replacement.OldPattern.empty() &&
         KeepsLineBreaks(Replacement.OldPattern, Replacement.NewPattern) &&
         !HasSurrogate(Replacement.OldPattern) && !HasSurrogate(Replacement.NewPattern);
}

// Calls PutBytes(bytes) with the mark and the loaded bytes, line ends made CR LF and the
// replacement made, block by block.
template <typename Put>
void TTextFile::ReplaceInBytes(Put PutBytes) const {
  const std::string oldPattern = Utf8Of(replacement_->OldPattern);
  const std::string newPattern = Utf8Of(replacement_->NewPattern);
  const TByteSearch search(oldPattern, false);
  TByteLineBreaks breaks;
  const size_t bodySize = static_cast<size_t>(
      reader_ ? reader_->Size() - std::min<uint64_t>(reader_->Size(), bytes_.size())
              : Body().size());
  TBlockWriter<Put> out(PutBytes, MarkOf(encoding_).size() + bodySize + newPattern.size());
  out.Write(MarkOf(encoding_));
  // Each piece is put behind what the last one held back: an occurrence may span the two. Line
  // ends made whole can double a piece.
  std::string text(oldPattern.size() + 2 * std::min(kPieceBytes, bodySize) + 2, '\0');
  size_t heldBack = 0;
  const auto take = [&](std::string_view Piece, bool Last) {
    char* const end = text.data() + heldBack;
    const size_t length = heldBack + (Last ? breaks.Finish(end) : breaks.Normalize(Piece, end));
    const std::string_view units(text.data(), length);
    size_t done = 0;
    for (size_t found = search.Find(units, 0); found != TByteSearch::NotFound;
         found = search.Find(units, done)) {
      out.Write(units.data() + done, found - done);
      out.Write(newPattern);
      done = found + oldPattern.size();
    }
    // Every start that leaves the pattern room has been tried; the rest waits for more.
    const size_t settled =
        Last ? length : std::max(done, length - std::min(length, oldPattern.size() - 1));
    out.Write(units.data() + done, settled - done);
    heldBack = length - settled;
    std::memmove(text.data(), text.data() + settled, heldBack);
  };
  ForEachBodyBlock([&](std::string_view Block) {
    while (!Block.empty()) {
      const std::string_view piece = Block.substr(0, kPieceBytes);
      Block.remove_prefix(piece.size());
      take(piece, false);
    }
    return true;
  });
  take({}, true);
  out.Flush();
}

// Calls PutBytes(bytes) with the mark and the encoded text, block by block.
template <typename Put>
void TTextFile::EncodePieces(Put PutBytes) const {
  if (!textSet_ && replacement_ && ReplacesInBytes(*replacement_)) {
    ReplaceInBytes(PutBytes);
    return;
  }
  std::string bytes(MarkOf(encoding_));
  if (encoding_ == TTextEncoding::SystemCodePage && !OsSystemCodePageIsUtf8()) {
    // The system's own conversion takes the text whole.
    OsEncodeSystemCodePage(Text(), bytes);
    PutBytes(std::string_view(bytes));
    return;
  }
  const auto encode = [&](std::u16string_view Units) {
    if (encoding_ == TTextEncoding::Utf16LE || encoding_ == TTextEncoding::Utf16BE)
      EncodeUtf16(Units, encoding_ == TTextEncoding::Utf16BE, bytes);
    else
      EncodeUtf8(Units, bytes);
  };
  // A surrogate pair parted between two pieces is encoded once both halves are there.
  std::u16string highHalf;
  ForEachPiece([&](std::u16string_view Piece) {
    if (Piece.empty()) return;
    if (!highHalf.empty()) {
      if (IsLowSurrogate(Piece.front())) {
        highHalf.push_back(Piece.front());
        Piece.remove_prefix(1);
      }
      encode(highHalf);
      highHalf.clear();
    }
    if (!Piece.empty() && IsHighSurrogate(Piece.back())) {
      highHalf.push_back(Piece.back());
      Piece.remove_suffix(1);
    }
    encode(Piece);
    if (bytes.size() >= kWriteBlock) {
      PutBytes(std::string_view(bytes));
      bytes.clear();
    }
  });
  encode(highHalf);
  if (!bytes.empty()) PutBytes(std::string_view(bytes));
}

std::u16string TTextFile::Text() const {
  if (textSet_) return text_;
  std::u16string text;
  ForEachPiece([&](std::u16string_view Piece) { text.append(Piece); });
  return text;
}

void TTextFile::SetText(std::u16string Text) {
  textSet_ = true;
  replacement_.reset();
  text_.clear();
  TLineBreaks breaks;
  breaks.Normalize(Text, text_);
  breaks.Finish(text_);
}

bool TTextFile::Replace(std::u16string_view OldPattern, std::u16string_view NewPattern,
                        bool IgnoreCase) {
  if (textSet_) {
    int count = 0;
    std::u16string result;
    ReplaceAll(text_, OldPattern, NewPattern, IgnoreCase, count, result);
    if (count == 0) return false;
    SetText(std::move(result));
    return true;
  }
  // One replacement is made on the way; a further one needs the text of the first.
  if (replacement_) {
    SetText(Text());
    return Replace(OldPattern, NewPattern, IgnoreCase);
  }
  TReplacement replacement{std::u16string(OldPattern), std::u16string(NewPattern), IgnoreCase};
  // Neither search looks for a line break: what they look for never spans two blocks.
  if (ReplacesInBytes(replacement)) {
    const TByteSearch search(Utf8Of(OldPattern), false);
    if (ForEachBodyBlock([&](std::string_view Block) {
          return search.Find(Block, 0) == TByteSearch::NotFound;
        }))
      return false;
    replacement_ = std::move(replacement);
    return true;
  }
  if (DecodesAsUtf8()) {
    const TByteProbe probe(OldPattern, IgnoreCase);
    if (ForEachBodyBlock([&](std::string_view Block) { return !probe.MayOccurIn(Block); }))
      return false;
  }
  TReplacer finder(OldPattern, NewPattern, IgnoreCase);
  std::u16string scratch;
  ForEachLoadedPiece([&](std::u16string_view Piece) {
    scratch.clear();
    finder.Replace(Piece, false, scratch);
    return finder.Count() == 0;
  });
  if (finder.Count() == 0) {
    // A final piece might complete an occurrence in what was held back.
    scratch.clear();
    finder.Replace({}, true, scratch);
  }
  if (finder.Count() == 0) return false;
  replacement_ = std::move(replacement);
  return true;
}

bool TTextFile::HoldsAllContent() const {
  const auto withoutNul = [](std::string_view Block) { return !HasNulByte(Block); };
  switch (encoding_) {
    case TTextEncoding::Utf8:
      return ForEachBodyBlock(withoutNul);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
      return Body().size() % 2 == 0 && !HasNulUnit(Body());
    case TTextEncoding::SystemCodePage:
      break;
  }
  if (!ForEachBodyBlock(withoutNul)) return false;
  if (OsSystemCodePageIsUtf8()) return true;  // invalid bytes are carried through exactly
  const std::string_view body = Body();
  std::u16string decoded;
  OsDecodeSystemCodePage(body, decoded);
  std::string again;
  OsEncodeSystemCodePage(decoded, again);
  return again == body;
}

void TTextFile::Encode(std::string& Bytes) const {
  Bytes.clear();
  EncodePieces([&](std::string_view Block) { Bytes.append(Block); });
}

void TTextFile::TEncodedText::WriteTo(TFileWriter& Writer) const {
  file_.EncodePieces([&](std::string_view Block) { Writer.Write(Block); });
}

void TTextFile::SaveTo(TPendingSave& Save) {
  TEncodedText content(*this);
  Save.Write(content);
  reader_.reset();
}
