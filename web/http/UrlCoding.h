#pragma once
// Moved to web/html; kept while callers move.
#include "web/html/UrlCoding.h"
