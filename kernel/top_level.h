#pragma once

// The program's top level, called by the kernel entry once the image is up.
void top_level();
