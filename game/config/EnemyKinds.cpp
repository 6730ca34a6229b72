/*
 * Scans the constant table in row order; the first match wins.
 */
#include "config/EnemyKinds.h"

const EnemyKind* enemyKind(int code) {
    for (const EnemyKind& k : kEnemyKinds)
        if (k.code == code) return &k;
    return nullptr;
}
