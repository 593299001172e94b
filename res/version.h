// The installer's version, for its version resource (File Properties, Details).
#pragma once

#define ZEL_VERSION 1, 0, 0, 0
#define ZEL_VERSION_TEXT "1.0.0.0"
