// The C library's clock on the image. The board keeps no calendar time: the libraries
// that ask for it (BearSSL's chain engine, when no validation time is set) get the
// certificate clock, by default the day the image was built.
#include <sys/time.h>

#include "crypto/trust_anchors.h"

extern "C" int gettimeofday(struct timeval* tv, void*) {
    tv->tv_sec = crypto::cert_clock();
    tv->tv_usec = 0;
    return 0;
}
