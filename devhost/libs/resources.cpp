#include "devhost/libs/resources.h"

#include <sstream>

#include "devhost/core.h"
#include "devhost/libs/file_system.h"

namespace devhost {
namespace {

std::filesystem::path ResourceFolder() { return ProgramFolder() / L"resources"; }

CZQStringW ReadText(const std::filesystem::path& file) {
  return Util::Convert::Utf8ToWS(ReadWholeFile(file).value_or(""));
}

}  // namespace

Resources::Resources() {
  std::error_code none;  // Without the folder every key is a missing one.
  for (const auto& file : std::filesystem::directory_iterator(ResourceFolder() / L"texts", none)) {
    LoadTexts(file);
  }
}

// Lines of "key = text", in which "\n" stands for a line feed; '#' begins a comment line.
void Resources::LoadTexts(const std::filesystem::path& file) {
  std::wistringstream lines{std::wstring(ReadText(file).View())};
  for (std::wstring line; std::getline(lines, line);) {
    const size_t equals = line.find(L'=');
    if (line.starts_with(L'#') || equals == std::wstring::npos) continue;
    SetText(CZQStringW(line.substr(0, equals)).Trim(),
            CZQStringW(line.substr(equals + 1)).Trim().Replace(L"\\n", L"\n"));
  }
}

CZQStringW Resources::Text(const CZQStringW& key) {
  const std::scoped_lock lock(m_lock);
  const auto text = m_texts.find(key);
  if (text != m_texts.end()) return text->second;
  m_missing.insert(key);
  return {};
}

void Resources::SetText(const CZQStringW& key, const CZQStringW& text) {
  const std::scoped_lock lock(m_lock);
  m_texts[key] = text;
}

std::set<CZQStringW> Resources::MissingKeys() const {
  const std::scoped_lock lock(m_lock);
  return m_missing;
}

std::optional<XmlNode> Resources::Layout(const CZQStringW& reference) {
  const int bar = reference.Find(L"|");
  const auto file = ParseXml(ReadText(ResourceFolder() / L"layouts" / reference.Left(bar).View()));
  if (!file) return std::nullopt;
  for (const XmlNode& layout : file->children) {
    if (layout.Attribute(L"name") == reference.Mid(bar + 1)) return layout;
  }
  return std::nullopt;
}

}  // namespace devhost

CZQStringW ZQLoadString(LPCWSTR key, LPCWSTR module) {
  // The host's own few texts are kept with the plug-in's.
  const CZQStringW owner = module;
  return owner == devhost::kPluginName || owner == L"platform" ? devhost::Text(key) : CZQStringW();
}
