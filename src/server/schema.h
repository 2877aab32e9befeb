#pragma once

#include "server/database.h"

namespace qf::server {

/// Times are milliseconds since 1970. Deleting a player deletes all that is theirs but their receipts, which must
/// stay spent.
inline constexpr Sql kSchema = R"(
  CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    nickname TEXT NOT NULL DEFAULT '',
    language TEXT NOT NULL,
    created INTEGER NOT NULL,
    saved INTEGER,
    saved_by TEXT,
    last_event INTEGER,
    cache_invalid INTEGER NOT NULL DEFAULT 0,
    save_edited INTEGER NOT NULL DEFAULT 0,
    first_time INTEGER NOT NULL DEFAULT 1);

  CREATE TABLE IF NOT EXISTS devices (
    id TEXT PRIMARY KEY,
    player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    model TEXT);

  CREATE TABLE IF NOT EXISTS identities (
    id TEXT NOT NULL,
    platform INTEGER NOT NULL,
    player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    PRIMARY KEY (id, platform));

  -- What proves an identity, as its digest: the first proof that its own player shows is the one that counts.
  CREATE TABLE IF NOT EXISTS identity_keys (
    id TEXT NOT NULL,
    platform INTEGER NOT NULL,
    digest TEXT NOT NULL,
    PRIMARY KEY (id, platform));

  -- The players that stand for the social network's friends who play.
  CREATE TABLE IF NOT EXISTS seeded_friends (
    player TEXT PRIMARY KEY REFERENCES players ON DELETE CASCADE);

  CREATE TABLE IF NOT EXISTS records (
    player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player, key));

  CREATE TABLE IF NOT EXISTS attributes (
    player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    name TEXT NOT NULL,
    value REAL NOT NULL,
    expires INTEGER,
    PRIMARY KEY (player, name));

  CREATE TABLE IF NOT EXISTS snapshots (
    key INTEGER PRIMARY KEY AUTOINCREMENT,
    player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    description TEXT NOT NULL,
    records TEXT NOT NULL,
    attributes TEXT NOT NULL);

  CREATE TABLE IF NOT EXISTS purchases (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    player TEXT REFERENCES players ON DELETE SET NULL,
    date INTEGER NOT NULL,
    order_id TEXT NOT NULL,
    sku TEXT NOT NULL,
    payload TEXT NOT NULL UNIQUE);

  CREATE TABLE IF NOT EXISTS collected_messages (
    player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    message TEXT NOT NULL,
    PRIMARY KEY (player, message));

  CREATE TABLE IF NOT EXISTS nickname_reports (
    reported TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    reporter TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    PRIMARY KEY (reported, reporter));

  CREATE TABLE IF NOT EXISTS rival_nickname_reports (
    reported TEXT NOT NULL,
    reporter TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    PRIMARY KEY (reported, reporter));

  CREATE TABLE IF NOT EXISTS event_players (
    player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    edition INTEGER NOT NULL,
    joined INTEGER NOT NULL,
    PRIMARY KEY (player, edition));

  -- The board of each leaderboard of an edition that a player was put in.
  CREATE TABLE IF NOT EXISTS leaderboard_players (
    player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    edition INTEGER NOT NULL,
    board TEXT NOT NULL,
    key TEXT NOT NULL,
    PRIMARY KEY (player, edition, board));

  CREATE TABLE IF NOT EXISTS uploads (
    id TEXT PRIMARY KEY,
    app TEXT NOT NULL,
    device TEXT NOT NULL,
    data TEXT NOT NULL);
)";

}  // namespace qf::server
