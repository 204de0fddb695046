/*
 * Holds the SQL for one table with a row per phone_id. Activation and upload both insert the row
 * or update it in place, so either may come first; tag and first_seen are set on insert and then
 * stay. An upload never lowers best_score: with 500 stored, 300 leaves 500, while gems and the
 * level strings are replaced. A row created by an upload has activated and gift_given at 0, so its
 * gift is still open.
 */
#pragma once

// The statements both databases run, with numbered parameters ($1 in PostgreSQL, ?1 in SQLite).
namespace server::sql {

// Run at each start, but IF NOT EXISTS leaves an existing table as it is: a column added here does
// not reach old databases.
inline constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS devices (
  phone_id TEXT PRIMARY KEY,
  tag TEXT NOT NULL,
  activated INTEGER NOT NULL DEFAULT 0,
  gift_given INTEGER NOT NULL DEFAULT 0,
  best_score BIGINT NOT NULL DEFAULT 0,
  gems BIGINT NOT NULL DEFAULT 0,
  level_scores TEXT NOT NULL DEFAULT '',
  level_stars TEXT NOT NULL DEFAULT '',
  ratio TEXT NOT NULL DEFAULT '',
  pname TEXT NOT NULL DEFAULT '',
  emails TEXT NOT NULL DEFAULT '',
  first_seen BIGINT NOT NULL,
  last_seen BIGINT NOT NULL,
  uploads BIGINT NOT NULL DEFAULT 0
))";

// Follows the first two sort keys of kTop, so the best rows can be read in order without sorting
// the whole table.
inline constexpr const char* kTopIndex =
    "CREATE INDEX IF NOT EXISTS devices_by_score ON devices (best_score DESC, first_seen)";

// $1 id, $2 tag, $3 now, $4 ratio, $5 pname, $6 emails
inline constexpr const char* kActivate = R"(
INSERT INTO devices (phone_id, tag, activated, first_seen, last_seen, ratio, pname, emails)
VALUES ($1, $2, 1, $3, $3, $4, $5, $6)
ON CONFLICT (phone_id) DO UPDATE SET activated = 1, last_seen = excluded.last_seen,
  ratio = excluded.ratio, pname = excluded.pname, emails = excluded.emails)";

// $1 id; changes one row only for the request that gives the gift.
inline constexpr const char* kGiveGift =
    "UPDATE devices SET gift_given = 1 WHERE phone_id = $1 AND gift_given = 0";

// Activate reads these columns by position.
inline constexpr const char* kReadGameData =
    "SELECT best_score, level_scores, level_stars FROM devices WHERE phone_id = $1";

// $1 id, $2 tag, $3 now, $4 ratio, $5 pname, $6 emails, $7 score, $8 gems, $9 level scores,
// $10 level stars
inline constexpr const char* kUpload = R"(
INSERT INTO devices (phone_id, tag, first_seen, last_seen, ratio, pname, emails, best_score, gems,
  level_scores, level_stars, uploads)
VALUES ($1, $2, $3, $3, $4, $5, $6, $7, $8, $9, $10, 1)
ON CONFLICT (phone_id) DO UPDATE SET
  best_score = CASE WHEN excluded.best_score > devices.best_score THEN excluded.best_score
               ELSE devices.best_score END,
  gems = excluded.gems, level_scores = excluded.level_scores, level_stars = excluded.level_stars,
  last_seen = excluded.last_seen, ratio = excluded.ratio, pname = excluded.pname,
  emails = excluded.emails, uploads = devices.uploads + 1)";

// $1 limit
inline constexpr const char* kTop =
    "SELECT tag, best_score FROM devices WHERE best_score > 0 "
    "ORDER BY best_score DESC, first_seen, tag LIMIT $1";

// SqliteStore::Find reads columns 0 to 13 by position, so a change in order here must be made
// there too.
inline constexpr const char* kFind =
    "SELECT phone_id, tag, activated, gift_given, best_score, gems, level_scores, level_stars, "
    "ratio, pname, emails, first_seen, last_seen, uploads FROM devices WHERE phone_id = $1";

}  // namespace server::sql
