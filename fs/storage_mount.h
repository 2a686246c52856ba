#pragma once

namespace veskfs {

// Brings veskfs up on the SD card: starts the card, places the area after the MBR
// partitions, then loads an existing file system, formats a blank area or refuses
// anything else. Prints the outcome; later calls only report that it is mounted.
void storage_mount();
// Writes an empty file system at fs_start_sector and resets the tables; 0 when done.
int fs_format();
// Creates the home folders and sample files that are missing.
void write_default_files();
// Drops everything in memory, as at power-on (host tools and tests that switch cards).
void storage_forget();

}  // namespace veskfs
