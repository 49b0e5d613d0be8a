#include "probes_fixture.h"
