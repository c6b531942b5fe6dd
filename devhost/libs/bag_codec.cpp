// Each value is one letter for its kind, its length in decimal, a colon and its bytes. A bag holds
// names and values by turns.
#include "devhost/libs/bag_codec.h"

#include <charconv>

#include "devhost/libs/bags.h"

namespace devhost {
namespace {

// These letters are part of the stored form, so changing one makes bags that were encoded earlier
// unreadable.
enum Kind : char {
  kNumber = 'n',
  kText = 't',
  kGuid = 'g',
  kBytes = 'b',
  kBag = 'm',
  kArray = 'a'
};

// Bounds the recursion between DecodeAll and DecodeField, so deeply nested input fails instead of
// exhausting the stack.
constexpr int kDeepestNesting = 64;

// The length counts bytes, not characters: the text "abc" becomes t3:abc.
std::string Field(Kind kind, std::string_view bytes) {
  return static_cast<char>(kind) + std::to_string(bytes.size()) + ":" + std::string(bytes);
}

std::string Encode(const Value& value);

// Has one overload for each kind of value. An empty result means there is nothing to write, as for
// an object or a null bag; a real field is never empty, since it has at least its letter, length
// and colon.
struct Encoder {
  std::string operator()(uint64_t number) const { return Field(kNumber, std::to_string(number)); }
  std::string operator()(const CZQStringW& text) const {
    return Field(kText, Util::Convert::Utf8FromWS(text));
  }
  std::string operator()(const GUID& guid) const {
    return Field(kGuid, {reinterpret_cast<const char*>(&guid), sizeof guid});
  }
  std::string operator()(const Buffer& buffer) const { return Field(kBytes, buffer.Bytes()); }
  std::string operator()(const Bag& bag) const {
    if (!bag) return {};
    std::string members;
    for (const auto& [name, value] : MembersOf(bag)) {
      // The name is written only along with a value, which keeps names and values paired. A bag
      // with id = 7 gives b2:id and n1:7, nine bytes together, and so m9:b2:idn1:7.
      if (const std::string field = Encode(value); !field.empty()) {
        members += Field(kBytes, name) + field;
      }
    }
    return Field(kBag, members);
  }
  std::string operator()(const Array& array) const {
    std::string elements;
    for (const Value& element : ElementsOf(array)) elements += Encode(element);
    return Field(kArray, elements);
  }
  std::string operator()(const CComPtr<IUnknown>&) const { return {}; }
};

std::string Encode(const Value& value) { return std::visit(Encoder(), value); }

std::optional<uint64_t> ParseNumber(std::string_view digits) {
  uint64_t number = 0;
  const char* const end = digits.data() + digits.size();
  const auto [last, error] = std::from_chars(digits.data(), end, number);
  // The digits must be used up entirely: an empty string, "12x", "-1" and a number beyond 64 bits
  // all give nothing.
  return error == std::errc() && last == end ? std::optional(number) : std::nullopt;
}

std::optional<std::vector<Value>> DecodeAll(std::string_view bytes, int depth);

std::optional<Value> DecodeMembers(const std::vector<Value>& fields) {
  if (fields.size() % 2 != 0) return std::nullopt;
  const Bag bag = Bag::Create();
  for (size_t i = 0; i < fields.size(); i += 2) {
    const Buffer* name = std::get_if<Buffer>(&fields[i]);
    if (!name) return std::nullopt;
    // If a name occurs twice, the later value wins.
    MembersOf(bag)[name->Bytes()] = fields[i + 1];
  }
  return bag;
}

std::optional<Value> DecodeField(char kind, std::string_view bytes, int depth) {
  if (kind == kNumber) return ParseNumber(bytes);
  if (kind == kText) return Util::Convert::Utf8ToWS(bytes);
  if (kind == kBytes) return Buffer::Create(bytes);
  if (GUID guid; kind == kGuid && bytes.size() == sizeof guid) {
    memcpy(&guid, bytes.data(), sizeof guid);
    return guid;
  }
  // A GUID of the wrong size also ends up here and is refused, like an unknown letter.
  if (kind != kBag && kind != kArray) return std::nullopt;

  const auto fields = DecodeAll(bytes, depth + 1);
  if (!fields) return std::nullopt;
  if (kind == kBag) return DecodeMembers(*fields);
  const Array array = Array::Create();
  ElementsOf(array) = *fields;
  return array;
}

std::optional<std::vector<Value>> DecodeAll(std::string_view bytes, int depth) {
  std::vector<Value> values;
  while (!bytes.empty()) {
    // The search starts after the kind letter. In n1:7 the colon is at 2, the length is the text
    // between, "1", and the body is "7".
    const size_t colon = bytes.find(':', 1);
    if (colon == bytes.npos || depth > kDeepestNesting) return std::nullopt;
    const auto length = ParseNumber(bytes.substr(1, colon - 1));
    // Compared with the bytes that remain, because adding a huge length to the offset could wrap
    // round and pass the check.
    if (!length || *length > bytes.size() - colon - 1) return std::nullopt;
    const std::string_view body = bytes.substr(colon + 1, static_cast<size_t>(*length));
    auto value = DecodeField(bytes.front(), body, depth);
    // One bad field, at whatever depth, makes the whole decoding fail; no partial bag comes out.
    if (!value) return std::nullopt;
    values.push_back(std::move(*value));
    bytes.remove_prefix(colon + 1 + body.size());
  }
  return values;
}

}  // namespace

std::string EncodeBag(const Bag& bag) { return Encoder()(bag); }

Bag DecodeBag(std::string_view bytes) {
  const auto values = DecodeAll(bytes, 0);
  // Exactly one value is accepted, and it must be a bag. Empty input, a lone number or a second
  // value after the bag gives a null bag.
  const Bag* bag = values && values->size() == 1 ? std::get_if<Bag>(&values->front()) : nullptr;
  return bag ? *bag : Bag();
}

}  // namespace devhost
