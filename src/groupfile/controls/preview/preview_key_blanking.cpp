#include "groupfile/controls/preview/preview_key_blanking.h"

#include <algorithm>
#include <cwctype>
#include <span>
#include <vector>

#include "frame/hostsdk/json.h"

namespace {

// A link inside another's parameter, inside a third's, is encoded three deep; a text still encoded
// after this many decodings is not logged at all.
constexpr int kDeepestEncoding = 16;

// A character of the text as decoded, and the characters of the text as written that stand for
// it. `depth` counts the decodings that it came through.
struct Decoded {
  wchar_t c;
  size_t begin;
  size_t end;
  int depth;
};
using DecodedText = std::vector<Decoded>;

// Of the text as written.
struct Span {
  size_t begin;
  size_t end;
};

std::optional<unsigned> HexValue(const DecodedText& text, size_t at, size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  unsigned value = 0;
  for (const Decoded& digit : std::span(text).subspan(at, digits)) {
    const size_t found = std::wstring_view(L"0123456789abcdef").find(towlower(digit.c));
    if (found == std::wstring_view::npos) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(found);
  }
  return value;
}

struct Escape {
  wchar_t meant;
  size_t length;
};

// The escape that begins at `at`, of a URL ("%3D") or of a JSON text ("\"", "\u0072"), if any.
std::optional<Escape> EscapeAt(const DecodedText& text, size_t at) {
  if (text[at].c == L'%') {
    const auto byte = HexValue(text, at + 1, 2);
    return byte ? std::optional<Escape>({static_cast<wchar_t>(*byte), 3}) : std::nullopt;
  }
  if (text[at].c != L'\\' || at + 1 == text.size()) return std::nullopt;
  if (text[at + 1].c == L'u') {
    const auto unit = HexValue(text, at + 2, 4);
    return unit ? std::optional<Escape>({static_cast<wchar_t>(*unit), 6}) : std::nullopt;
  }
  constexpr std::wstring_view kNamed = L"\"\\/bfnrt", kMeant = L"\"\\/\b\f\n\r\t";
  const size_t named = kNamed.find(text[at + 1].c);
  if (named == std::wstring_view::npos) return std::nullopt;
  return Escape{kMeant[named], 2};
}

// Each escape decoded once. False when there was none.
bool DecodeOnce(DecodedText& text) {
  DecodedText decoded;
  for (size_t at = 0; at < text.size();) {
    const auto escape = EscapeAt(text, at);
    if (!escape) {
      decoded.push_back(text[at++]);
      continue;
    }
    const auto written = std::span(text).subspan(at, escape->length);
    const int depth = std::ranges::max(written, {}, &Decoded::depth).depth;
    decoded.push_back({escape->meant, written.front().begin, written.back().end, depth + 1});
    at += escape->length;
  }
  const bool changed = decoded.size() != text.size();
  text = std::move(decoded);
  return changed;
}

// Whether `word`, in lower case, is at `at`, in any case.
bool IsAt(const DecodedText& text, size_t at, std::wstring_view word) {
  if (at + word.size() > text.size()) return false;
  return std::ranges::equal(std::span(text).subspan(at, word.size()), word, {},
                            [](const Decoded& c) { return towlower(c.c); });
}

// The first of `marks` at or after `from` that is decoded no deeper than `depth`: a mark that was
// encoded deeper belongs to the value. The text's end when there is none.
size_t FindMark(const DecodedText& text, size_t from, std::wstring_view marks, int depth) {
  const auto found = std::ranges::find_if(
      text.begin() + static_cast<ptrdiff_t>(from), text.end(), [&](const Decoded& c) {
        return c.depth <= depth && marks.find(c.c) != std::wstring_view::npos;
      });
  return static_cast<size_t>(found - text.begin());
}

size_t SkipBlanks(const DecodedText& text, size_t at) {
  while (at < text.size() &&
         std::wstring_view(L" \t\r\n").find(text[at].c) != std::wstring_view::npos)
    ++at;
  return at;
}

// Where a key's value lies in the decoded text when a key's name begins at `at`: a parameter's
// runs to the next parameter or the fragment, a JSON member's to the end of its string, or of
// whatever else it is.
std::optional<std::pair<size_t, size_t>> KeyValueAt(const DecodedText& text, size_t at) {
  if (IsAt(text, at, L"rkey=")) {
    const size_t value = at + 5;
    return std::pair(value, FindMark(text, value, L"&#", text[value - 1].depth));
  }
  if (!IsAt(text, at, L"\"rkey\"")) return std::nullopt;
  const size_t colon = SkipBlanks(text, at + 6);
  if (colon == text.size() || text[colon].c != L':') return std::nullopt;
  const size_t value = SkipBlanks(text, colon + 1);
  if (value < text.size() && text[value].c == L'"') {
    return std::pair(value + 1, FindMark(text, value + 1, L"\"", text[value].depth));
  }
  return std::pair(value, FindMark(text, value, L",}]", text[colon].depth));
}

// Adds where the keys' values lie in the text as written, `length` long.
void FindKeyValues(const DecodedText& text, size_t length, std::vector<Span>& values) {
  const auto written = [&](size_t at) { return at < text.size() ? text[at].begin : length; };
  for (size_t at = 0; at < text.size(); ++at) {
    if (const auto value = KeyValueAt(text, at)) {
      values.push_back({written(value->first), written(value->second)});
      at = std::max(at, value->second);
    }
  }
}

}  // namespace

// Each decoding is searched, not the last alone: decoding an escape that the text does not mean
// ("\rkey") can hide the name.
CZQStringW BlankKeyParameters(std::wstring_view text) {
  DecodedText decoded;
  for (size_t at = 0; at < text.size(); ++at) decoded.push_back({text[at], at, at + 1, 0});
  std::vector<Span> values;
  FindKeyValues(decoded, text.size(), values);
  for (int decodings = 0; DecodeOnce(decoded); ++decodings) {
    if (decodings == kDeepestEncoding) {
      return CZQStringW::Format(L"<%d characters, encoded too deeply>",
                                static_cast<int>(text.size()));
    }
    FindKeyValues(decoded, text.size(), values);
  }

  std::ranges::sort(values, {}, &Span::begin);
  std::wstring blanked;
  size_t kept = 0;
  for (const Span& value : values) {
    if (value.begin > kept) blanked.append(text.substr(kept, value.begin - kept));
    kept = std::max(kept, value.end);
  }
  return blanked.append(text.substr(std::min(kept, text.size())));
}

Json::Value BlankPreviewKeys(const Json::Value& reply) {
  if (reply.isString()) return JsonText(BlankKeyParameters(JsonAsString(reply)));
  if (reply.isArray()) {
    Json::Value blanked(Json::arrayValue);
    for (const Json::Value& element : reply) blanked.append(BlankPreviewKeys(element));
    return blanked;
  }
  if (!reply.isObject()) return reply;
  Json::Value blanked(Json::objectValue);
  for (auto member = reply.begin(); member != reply.end(); ++member) {
    const std::string name = member.name();
    const std::string shown =
        Util::Convert::Utf8FromWS(BlankKeyParameters(Util::Convert::Utf8ToWS(name)));
    blanked[shown] = name == "rkey" ? Json::Value("") : BlankPreviewKeys(*member);
  }
  return blanked;
}
