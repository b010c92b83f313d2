-- Signed-in users' sessions, shared by every instance of the service. A
-- session's token is never stored: only its SHA-256 (hex), so that a copy of
-- this table opens no session.
CREATE TABLE IF NOT EXISTS pooler_session (
  TOKEN_HASH      CHAR(64) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  USER_ID         INT NOT NULL,
  ROLE_NAME       VARCHAR(64) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  CREATED_AT      DATETIME NOT NULL,
  LAST_SEEN       DATETIME NOT NULL,
  ADDRESS         VARCHAR(64) NULL,
  PRIMARY KEY (TOKEN_HASH),
  KEY ix_pooler_session_user (USER_ID),
  KEY ix_pooler_session_seen (LAST_SEEN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- A recorded answer belongs to the user who sent the request (its body's
-- digest is kept since migration 0020).
ALTER TABLE pooler_request
  ADD COLUMN IF NOT EXISTS USER_ID INT NULL;

-- A user deactivated or deleted is signed out everywhere at once, whoever
-- made the change.
CREATE OR REPLACE TRIGGER cad_usuario_fim_sessao_au AFTER UPDATE ON cad_usuario FOR EACH ROW
  DELETE FROM pooler_session WHERE USER_ID = OLD.CODIGO AND (COALESCE(NEW.STATUS, 1) = 0 OR NEW.CODIGO <> OLD.CODIGO);

CREATE OR REPLACE TRIGGER cad_usuario_fim_sessao_ad AFTER DELETE ON cad_usuario FOR EACH ROW
  DELETE FROM pooler_session WHERE USER_ID = OLD.CODIGO;
