// The page asks whether Flash is there.
#pragma once

// 0 when Flash is not installed or does not answer.
long GetFlashVersion();
