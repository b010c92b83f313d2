-- Database roles of the signed-in users and the rights of the service's own
-- account (docs/access-control.md). Applied after the migrations on every
-- start, as an administrator, on the application's database; safe to run
-- any number of times. The caller names the service's account first:
--
--   SET @quenlora_conta = 'quenlora', @quenlora_hosts = 'localhost,127.0.0.1';
--   SOURCE roles.sql   (or: cat the SET line and this file into mariadb)
--
-- The account itself can do almost nothing: per request the service switches
-- into the role its signed-in user's permissions give (SET ROLE), and into
-- quenlora_servico for sign-ins, password changes and the daily overdue
-- refresh. No user role can read or write cad_usuario.SENHA.

CREATE ROLE IF NOT EXISTS quenlora_operador;
CREATE ROLE IF NOT EXISTS quenlora_financeiro;
CREATE ROLE IF NOT EXISTS quenlora_usuarios;
CREATE ROLE IF NOT EXISTS quenlora_gestor;
CREATE ROLE IF NOT EXISTS quenlora_servico;

DELIMITER //

CREATE OR REPLACE PROCEDURE quenlora_conceder(IN texto TEXT)
BEGIN
  SET @quenlora_sql = texto;
  PREPARE quenlora_st FROM @quenlora_sql;
  EXECUTE quenlora_st;
  DEALLOCATE PREPARE quenlora_st;
END//

CREATE OR REPLACE PROCEDURE quenlora_papeis()
BEGIN
  DECLARE fim INT DEFAULT 0;
  DECLARE tabela VARCHAR(64);
  DECLARE colunas TEXT;
  DECLARE cur CURSOR FOR
    SELECT TABLE_NAME FROM information_schema.TABLES
    WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE IN ('BASE TABLE', 'SYSTEM VERSIONED')
      AND TABLE_NAME NOT IN ('cad_usuario', 'cad_usuarios_permissoes', 'verify', 'pooler_request',
                             'pooler_session', 'schema_migration')
      AND TABLE_NAME NOT LIKE 'finan\_%';
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fim = 1;

  -- From nothing each time, so that a right taken out of this file goes.
  CALL quenlora_conceder('REVOKE ALL PRIVILEGES, GRANT OPTION FROM quenlora_operador, quenlora_financeiro, quenlora_usuarios, quenlora_gestor, quenlora_servico');

  -- Every registration and workflow table: read and write.
  OPEN cur;
  laco: LOOP
    FETCH cur INTO tabela;
    IF fim THEN LEAVE laco; END IF;
    CALL quenlora_conceder(CONCAT('GRANT SELECT, INSERT, UPDATE, DELETE ON `', DATABASE(), '`.`', tabela, '` TO quenlora_operador'));
  END LOOP;
  CLOSE cur;

  -- Finance: everybody reads, holders of a finance key write.
  SET fim = 0;
  BEGIN
    DECLARE curf CURSOR FOR
      SELECT TABLE_NAME FROM information_schema.TABLES
      WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE 'finan\_%';
    OPEN curf;
    lacof: LOOP
      FETCH curf INTO tabela;
      IF fim THEN LEAVE lacof; END IF;
      CALL quenlora_conceder(CONCAT('GRANT SELECT ON `', DATABASE(), '`.`', tabela, '` TO quenlora_operador'));
      CALL quenlora_conceder(CONCAT('GRANT SELECT, INSERT, UPDATE, DELETE ON `', DATABASE(), '`.`', tabela, '` TO quenlora_financeiro'));
    END LOOP;
    CLOSE curf;
  END;
  CALL quenlora_conceder(CONCAT('GRANT SELECT ON `', DATABASE(), '`.verify TO quenlora_operador'));
  CALL quenlora_conceder(CONCAT('GRANT SELECT, INSERT, UPDATE ON `', DATABASE(), '`.verify TO quenlora_financeiro'));

  -- Users: every column but the password; writes for the users'
  -- administrators only.
  SELECT GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`') ORDER BY ORDINAL_POSITION) INTO colunas
  FROM information_schema.COLUMNS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'cad_usuario' AND COLUMN_NAME <> 'SENHA';
  CALL quenlora_conceder(CONCAT('GRANT SELECT (', colunas, ') ON `', DATABASE(), '`.cad_usuario TO quenlora_operador'));
  CALL quenlora_conceder(CONCAT('GRANT INSERT (', colunas, '), UPDATE (', colunas, '), DELETE ON `', DATABASE(), '`.cad_usuario TO quenlora_usuarios'));
  CALL quenlora_conceder(CONCAT('GRANT SELECT ON `', DATABASE(), '`.cad_usuarios_permissoes TO quenlora_operador'));
  CALL quenlora_conceder(CONCAT('GRANT SELECT, INSERT, UPDATE, DELETE ON `', DATABASE(), '`.cad_usuarios_permissoes TO quenlora_usuarios'));

  GRANT quenlora_operador TO quenlora_financeiro;
  GRANT quenlora_operador TO quenlora_usuarios;
  GRANT quenlora_financeiro TO quenlora_gestor;
  GRANT quenlora_usuarios TO quenlora_gestor;

  -- The service's own work.
  CALL quenlora_conceder(CONCAT('GRANT SELECT, UPDATE (SENHA, DATA_ALTERACAO) ON `', DATABASE(), '`.cad_usuario TO quenlora_servico'));
  CALL quenlora_conceder(CONCAT('GRANT SELECT ON `', DATABASE(), '`.cad_usuarios_permissoes TO quenlora_servico'));
  CALL quenlora_conceder(CONCAT('GRANT SELECT, INSERT, DELETE ON `', DATABASE(), '`.pooler_session TO quenlora_servico'));
  CALL quenlora_conceder(CONCAT('GRANT SELECT, DELETE ON `', DATABASE(), '`.pooler_request TO quenlora_servico'));
  CALL quenlora_conceder(CONCAT('GRANT SELECT, INSERT, UPDATE ON `', DATABASE(), '`.verify TO quenlora_servico'));
  CALL quenlora_conceder(CONCAT('GRANT SELECT, UPDATE (SITUACAO, DATA_ALTERACAO) ON `', DATABASE(), '`.finan_contas_receber TO quenlora_servico'));
  CALL quenlora_conceder(CONCAT('GRANT SELECT, UPDATE (SITUACAO, DATA_ALTERACAO) ON `', DATABASE(), '`.finan_contas_pagar TO quenlora_servico'));
  IF EXISTS (SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'schema_migration') THEN
    CALL quenlora_conceder(CONCAT('GRANT SELECT ON `', DATABASE(), '`.schema_migration TO quenlora_servico'));
  END IF;
END//

-- The service's account: its own rights are only what every request needs
-- before it has switched into its user's role (finding the session,
-- recording a request id's answer); everything else comes from the roles.
CREATE OR REPLACE PROCEDURE quenlora_conta(IN usuario VARCHAR(128), IN hospedeiro VARCHAR(255))
BEGIN
  DECLARE conta TEXT DEFAULT CONCAT(QUOTE(usuario), '@', QUOTE(hospedeiro));
  IF EXISTS (SELECT 1 FROM mysql.user WHERE User = usuario AND Host = hospedeiro) THEN
    CALL quenlora_conceder(CONCAT('REVOKE ALL PRIVILEGES, GRANT OPTION FROM ', conta));
    CALL quenlora_conceder(CONCAT('GRANT SELECT, UPDATE (LAST_SEEN) ON `', DATABASE(), '`.pooler_session TO ', conta));
    CALL quenlora_conceder(CONCAT('GRANT SELECT, INSERT ON `', DATABASE(), '`.pooler_request TO ', conta));
    IF EXISTS (SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'schema_migration') THEN
      CALL quenlora_conceder(CONCAT('GRANT SELECT ON `', DATABASE(), '`.schema_migration TO ', conta));
    END IF;
    CALL quenlora_conceder(CONCAT('GRANT quenlora_operador TO ', conta));
    CALL quenlora_conceder(CONCAT('GRANT quenlora_financeiro TO ', conta));
    CALL quenlora_conceder(CONCAT('GRANT quenlora_usuarios TO ', conta));
    CALL quenlora_conceder(CONCAT('GRANT quenlora_gestor TO ', conta));
    CALL quenlora_conceder(CONCAT('GRANT quenlora_servico TO ', conta));
    CALL quenlora_conceder(CONCAT('SET DEFAULT ROLE NONE FOR ', conta));
  END IF;
END//

CREATE OR REPLACE PROCEDURE quenlora_contas(IN usuario VARCHAR(128), IN hospedeiros TEXT)
BEGIN
  DECLARE resto TEXT DEFAULT hospedeiros;
  DECLARE um VARCHAR(255);
  WHILE resto IS NOT NULL AND resto <> '' DO
    SET um = TRIM(SUBSTRING_INDEX(resto, ',', 1));
    SET resto = IF(LOCATE(',', resto) > 0, SUBSTRING(resto, LOCATE(',', resto) + 1), '');
    IF um <> '' THEN
      CALL quenlora_conta(usuario, um);
    END IF;
  END WHILE;
END//

DELIMITER ;

CALL quenlora_papeis();
CALL quenlora_contas(@quenlora_conta, COALESCE(@quenlora_hosts, 'localhost'));
FLUSH PRIVILEGES;

DROP PROCEDURE quenlora_contas;
DROP PROCEDURE quenlora_conta;
DROP PROCEDURE quenlora_papeis;
DROP PROCEDURE quenlora_conceder;
