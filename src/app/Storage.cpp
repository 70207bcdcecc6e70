// Storage.cpp -- the desktop's working folder is the disk: nothing to do.
#include "app/Storage.h"

void FlushStorage() {}
