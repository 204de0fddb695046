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

// Columns added since the first schema, each added to an older table at start.
struct AddedColumn {
  const char* name;
  const char* definition;
};
inline constexpr AddedColumn kAddedColumns[] = {
    {"key_hash", "TEXT NOT NULL DEFAULT ''"},
    {"verified_score", "BIGINT NOT NULL DEFAULT 0"},
};

inline constexpr const char* kTopIndex =
    "CREATE INDEX IF NOT EXISTS devices_by_verified ON devices (verified_score DESC, first_seen)";
inline constexpr const char* kKeyTagIndex =
    "CREATE INDEX IF NOT EXISTS devices_by_key_tag ON devices (substr(key_hash, 1, 16))";

// The recordings waiting for their replay; taken_at is 0 until a replay takes one. The id column
// is the store's own (an autoincrement in SQLite, a sequence in PostgreSQL).
inline constexpr const char* kJobColumns = R"(
  phone_id TEXT NOT NULL,
  score BIGINT NOT NULL,
  replay TEXT NOT NULL,
  created BIGINT NOT NULL,
  taken_at BIGINT NOT NULL DEFAULT 0,
  attempts BIGINT NOT NULL DEFAULT 0)";

// $1 id
inline constexpr const char* kReadKey =
    "SELECT key_hash, verified_score FROM devices WHERE phone_id = $1";

// $1 id, $2 key hash; changes one row only for the first request to give the device a key.
inline constexpr const char* kSetKey =
    "UPDATE devices SET key_hash = $2 WHERE phone_id = $1 AND key_hash = ''";

// $1 id
inline constexpr const char* kDropWaitingJobs =
    "DELETE FROM verify_jobs WHERE phone_id = $1 AND taken_at = 0";

// $1 id, $2 score, $3 replay, $4 now
inline constexpr const char* kQueueJob =
    "INSERT INTO verify_jobs (phone_id, score, replay, created) VALUES ($1, $2, $3, $4)";

// $1 id
inline constexpr const char* kDeleteJob = "DELETE FROM verify_jobs WHERE id = $1";

// $1 id, $2 verified score
inline constexpr const char* kRaiseVerified = R"(
UPDATE devices SET verified_score = CASE WHEN $2 > verified_score THEN $2 ELSE verified_score END
WHERE phone_id = $1)";

inline constexpr const char* kCountJobs = "SELECT count(*) FROM verify_jobs";

// $1 key tag
inline constexpr const char* kFindByKeyTag = R"(
SELECT tag, best_score, verified_score,
  (SELECT count(*) FROM verify_jobs j WHERE j.phone_id = devices.phone_id)
FROM devices WHERE substr(key_hash, 1, 16) = $1 AND key_hash <> '')";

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
    "SELECT tag, verified_score, substr(key_hash, 1, 16) FROM devices WHERE verified_score > 0 "
    "ORDER BY verified_score DESC, first_seen, tag LIMIT $1";

inline constexpr const char* kFind =
    "SELECT phone_id, tag, activated, gift_given, best_score, gems, level_scores, level_stars, "
    "ratio, pname, emails, first_seen, last_seen, uploads, key_hash, verified_score FROM devices "
    "WHERE phone_id = $1";

}  // namespace server::sql
