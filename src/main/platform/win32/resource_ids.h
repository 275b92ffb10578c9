#pragma once
// Identifiers shared by the resource script and the code that loads them.

#define KOVAPLAN_ICON_RESOURCE 1
