/*
 * Holds the single options object, created with defaults on first use.
 */
#include "app/LaunchOptions.h"

LaunchOptions& LaunchOptions::current() {
    static LaunchOptions options;
    return options;
}
