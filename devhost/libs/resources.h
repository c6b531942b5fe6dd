// The texts and layouts that the host supplies, from the folder "resources" beside the program.
#pragma once

#include <mutex>
#include <set>

#include "devhost/host.h"
#include "devhost/libs/xml.h"

namespace devhost {

class HOST_API Resources : public Service<> {
 public:
  Resources();

  // These three are for any thread.
  CZQStringW Text(const CZQStringW& key);
  void SetText(const CZQStringW& key, const CZQStringW& text);
  // The keys that were asked for and have no text.
  std::set<CZQStringW> MissingKeys() const;

  // The layout "File.xml|Element".
  static std::optional<XmlNode> Layout(const CZQStringW& reference);

 private:
  void LoadTexts(const std::filesystem::path& file);

  mutable std::mutex m_lock;
  std::map<CZQStringW, CZQStringW> m_texts;
  std::set<CZQStringW> m_missing;
};

// One of the plug-in's texts.
inline CZQStringW Text(const CZQStringW& key) { return The<Resources>().Text(key); }

}  // namespace devhost
