#pragma once
// 8-bit card texts: the readings use the platform's code-page conversion and UTF-8 helpers.
#include "platform/CodePage.h"

namespace karvelon {

using platform::CodePageToUtf8;
using platform::Cp1252ToUtf8;
using platform::kCodePageKoi8R;
using platform::kCodePageLatin1;
using platform::KeepPrintableBytes;
using platform::Latin1ToUtf8;
using platform::TrimControls;
using platform::Utf8Fit;
using platform::Utf8Left;

}  // namespace karvelon
