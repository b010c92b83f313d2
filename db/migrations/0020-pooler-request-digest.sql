-- A request id names one request: each recorded answer keeps a digest of the
-- operation and body it was recorded for, and a repeat of the id with
-- anything else is refused instead of answered with this one's outcome.
-- Answers recorded before have no digest and are answered as before.
--
--   (applied by db/quenlora-migrate)

ALTER TABLE pooler_request ADD COLUMN IF NOT EXISTS REQUEST_DIGEST CHAR(64) NULL AFTER ANSWER;
