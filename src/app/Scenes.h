#pragma once

// Registers every scene layout with the scene manager (called once by main before the first load).
void registerScenes();
