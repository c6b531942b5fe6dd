// The cloud drive's own program, which may be installed beside the host.
#pragma once

// The name under which the installer knows it.
inline constexpr wchar_t kCloudClientModule[] = L"Cirrum";

// Starts it, logged in as the user. False when it is not installed.
bool LaunchCloudClient();
// False without the host's installer.
bool RequestCloudClientInstall();
