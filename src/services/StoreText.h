#pragma once

#include <string>

class wxFileConfig;

/// Puts into text what the store writes of its settings, as its file would
/// get it. False when the store failed to write them all (it logs why); the
/// text then holds what it wrote.
bool StoreText(wxFileConfig& store, std::string* text);
