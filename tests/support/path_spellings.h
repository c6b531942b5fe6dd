// The ways of writing one path that Windows, or Wine, reads as the same place.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// `name` inside `folder`, which exists and has a short name of its own, written every other way:
// through the folder's short name, a device or literal prefix, another drive, Wine's Unix form.
std::vector<std::wstring> OtherSpellingsOf(const std::filesystem::path& folder,
                                           const std::wstring& name);
