#pragma once

#include "board/TilePieceTemplateNames.h"

// Registers the tile-piece template "item" and the selection effect "Prefab/Select" with the
// resources. Safe to call more than once.
void registerTilePieceTemplates();
