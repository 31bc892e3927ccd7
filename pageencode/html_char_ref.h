// SPDX-License-Identifier: MIT
#pragma once
// The recogniser lives with the engine, which needs it too (a reference in a
// text that is HTML passes through unchanged); the page encoder and the
// engine must agree on what a reference is.
#include "engine/html_char_ref.h"
