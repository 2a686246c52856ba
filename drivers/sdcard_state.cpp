#include "board/sdcard.h"


namespace board {

// The card's state is the same record on every board; the drivers fill it.
uint8_t sd_addressing = 2;
uint32_t sd_sectors = 0;
uint64_t sd_host = 0;

}  // namespace board
