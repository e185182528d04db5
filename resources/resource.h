// Resource ids of the module's resource script, shared with the module's code.
#pragma once

// String table.
#define IDS_MODULE_NAME 200
#define IDS_TRIGGER_OVERRIDDEN 251
#define IDS_SELECTION_BLOCKS 252
// Bitmaps.
#define IDB_GRAPH_CURSOR 100
