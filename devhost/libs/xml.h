// The little XML that layouts and configuration items are written in.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "host/strings.h"

namespace devhost {

struct XmlNode {
  CZQStringW name;
  std::map<CZQStringW, CZQStringW> attributes;
  std::vector<XmlNode> children;
  CZQStringW text;  // Trimmed.

  // Empty when there is none.
  CZQStringW Attribute(const CZQStringW& key) const {
    return attributes.contains(key) ? attributes.at(key) : CZQStringW();
  }
};

// The root element. Knows comments, declarations and the five named entities.
HOST_API std::optional<XmlNode> ParseXml(std::wstring_view text);

}  // namespace devhost
