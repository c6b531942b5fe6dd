#include "devhost/libs/xml.h"

#include <algorithm>

namespace devhost {
namespace {

CZQStringW Unescape(CZQStringW text) {
  text.Replace(L"&lt;", L"<").Replace(L"&gt;", L">").Replace(L"&quot;", L"\"");
  return text.Replace(L"&apos;", L"'").Replace(L"&amp;", L"&");
}

class XmlReader {
 public:
  explicit XmlReader(std::wstring_view text) : m_rest(text) {}

  std::optional<XmlNode> ReadRoot() {
    ReadText();
    return ReadElement(0);
  }

 private:
  static constexpr int kDeepest = 64;
  static constexpr wchar_t kBlanks[] = L" \t\r\n";

  bool Take(std::wstring_view prefix) {
    const bool found = m_rest.starts_with(prefix);
    if (found) m_rest.remove_prefix(prefix.size());
    return found;
  }

  std::wstring_view TakeFirst(size_t count) {
    const std::wstring_view taken = m_rest.substr(0, count);
    m_rest.remove_prefix(taken.size());
    return taken;
  }

  // Returns what stands before `end`.
  std::wstring_view TakeThrough(std::wstring_view end) {
    const std::wstring_view taken = TakeFirst(m_rest.find(end));
    Take(end);
    return taken;
  }

  void SkipBlanks() { TakeFirst(m_rest.find_first_not_of(kBlanks)); }
  std::wstring_view TakeName() { return TakeFirst(m_rest.find_first_of(L" \t\r\n=/>")); }

  // Up to the next tag.
  CZQStringW ReadText() {
    for (CZQStringW text;;) {
      text += Unescape(TakeFirst(m_rest.find(L'<')));
      if (Take(L"<!--")) {
        TakeThrough(L"-->");
      } else if (Take(L"<?")) {
        TakeThrough(L"?>");
      } else {
        return text;
      }
    }
  }

  bool ReadAttributes(XmlNode& node) {
    for (SkipBlanks(); !m_rest.starts_with(L'/') && !m_rest.starts_with(L'>'); SkipBlanks()) {
      const std::wstring_view key = TakeName();
      const std::wstring_view quote = Take(L"=") ? TakeFirst(1) : L"";
      if (quote != L"\"" && quote != L"'") return false;
      node.attributes[key] = Unescape(TakeThrough(quote));
    }
    return true;
  }

  std::optional<XmlNode> ReadElement(int depth) {
    if (depth > kDeepest || !Take(L"<")) return std::nullopt;
    XmlNode node;
    node.name = TakeName();
    if (!ReadAttributes(node)) return std::nullopt;
    if (Take(L"/>")) return node;
    if (!Take(L">")) return std::nullopt;

    for (node.text = ReadText(); !Take(L"</"); node.text += ReadText()) {
      auto child = ReadElement(depth + 1);
      if (!child) return std::nullopt;
      node.children.push_back(std::move(*child));
    }
    node.text.Trim();
    if (TakeThrough(L">") != node.name.View()) return std::nullopt;
    return node;
  }

  std::wstring_view m_rest;
};

}  // namespace

std::optional<XmlNode> ParseXml(std::wstring_view text) { return XmlReader(text).ReadRoot(); }

}  // namespace devhost
