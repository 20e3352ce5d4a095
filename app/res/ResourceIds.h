#pragma once
// Identifiers of the program's own resources, shared by the resource script and the code.

// The application icon (several sizes).
#define IDI_KAVREL 1
// The picture beside the lists: 64 x 64, 24 bits per pixel, its lower-left pixel the
// colour drawn transparent.
#define IDB_IMGICON 101

// Styles are resources of this type, one per style, each a text of name=value lines.
#ifdef RC_INVOKED
#define RT_KAVREL_STYLE KAVRELSTYLE
#else
#define RT_KAVREL_STYLE L"KAVRELSTYLE"
#endif
#define IDR_STYLE_GLOW 201

// The crash reporter's settings: RCDATA, a text of name=value lines.
#define IDR_CRASH_SETTINGS 301
