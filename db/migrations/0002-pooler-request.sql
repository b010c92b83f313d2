-- Upgrade for databases made before the service recorded request ids
-- (exactly-once writes). Safe to run more than once:
--   (applied by db/quenlora-migrate)
SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS pooler_request (
  ID              VARCHAR(64) NOT NULL,
  ANSWER          LONGTEXT NOT NULL,
  CREATED_AT      DATETIME NOT NULL,
  PRIMARY KEY (ID),
  KEY ix_pooler_request_created (CREATED_AT)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;
