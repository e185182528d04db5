// Resource ids of the module's resource script, shared with the module's code.
#pragma once

// String table.
#define IDS_MODULE_NAME 200
#define IDS_TRIGGER_OVERRIDDEN 251
#define IDS_SELECTION_BLOCKS 252

// Menu commands: at each id the menu text, at the next a description, at the
// one after a short name.
#define IDS_CMD_CLOSE_ALL 300
#define IDS_CMD_MENU 303
#define IDS_CMD_SETTINGS 306
#define IDS_CMD_CALIBRATION 309
#define IDS_CMD_OPEN_ALL 312
#define IDS_CMD_LOG_WINDOW 315
#define IDS_CMD_VOL_VO2 318
#define IDS_CMD_VOL_VCO2 321
#define IDS_CMD_VCO2_VO2 324
#define IDS_CMD_RER_TIME 327
#define IDS_CMD_REE_TIME 330
#define IDS_CMD_VO2_TIME 333
#define IDS_CMD_VCO2_TIME 336
#define IDS_CMD_VOL_TIME 339
#define IDS_CMD_WINDOWS 342
#define IDS_CMD_PRINT_REPORT 345
#define IDS_REPORT_TITLE 411

// Bitmaps.
#define IDB_GRAPH_CURSOR 100
#define IDB_ERROR_MARK 201

// The two-gas calibration: its texts, its dialog and the dialog's controls.
#define IDS_CAL_READY 201
#define IDS_CAL_FLUSH_FIRST 202
#define IDS_CAL_SAMPLE_FIRST 203
#define IDS_CAL_WAIT_SWITCH 204
#define IDS_CAL_FLUSH_SECOND 205
#define IDS_CAL_SAMPLE_SECOND 206
#define IDS_CAL_SUCCEEDED 207
#define IDS_CAL_PAUSE 208
#define IDS_CAL_CONTINUE 209
#define IDS_CAL_SAMPLE_START 211
#define IDS_CAL_SAMPLE_END 212
#define IDS_CAL_FAILED 213
#define IDS_CAL_NO_DATA 214
#define IDS_CAL_FAILURE_CAPTION 215
#define IDS_CAL_RATE_TOO_LOW 216
#define IDS_CAL_POINT_LINE 218
#define IDS_CAL_RESOLUTION 219
#define IDS_CAL_SUCCESSFUL 220
#define IDS_CAL_FLUSH_START 221
#define IDD_CALIBRATION 100
#define IDC_CAL_STATUS 101
#define IDC_CAL_SETTINGS 102
#define IDC_CAL_TIME 103
#define IDC_CAL_PAUSE 104
#define IDC_CAL_START 105
