/* The version of this Vornik. The build reads it from here, so every other place that shows it follows. */
#pragma once

/* A new major version may remove or change what the last one exported; a minor one only adds. */
#define VORNIK_VERSION_MAJOR 1
#define VORNIK_VERSION_MINOR 0
#define VORNIK_VERSION_PATCH 0
