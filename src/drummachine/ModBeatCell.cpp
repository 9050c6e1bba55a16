#include "drummachine/ModBeatCell.h"
