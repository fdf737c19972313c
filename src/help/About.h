#pragma once

/// The About box: the program's name, version and a line on how to use it.
void ShowAboutBox();
