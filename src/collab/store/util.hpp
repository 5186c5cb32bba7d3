#pragma once

#include "collab/store/ids.hpp"
#include "collab/store/paths.hpp"
#include "collab/store/stamps.hpp"
