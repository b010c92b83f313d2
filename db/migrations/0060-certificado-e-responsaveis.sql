-- Signed PDFs and the person who authorises each quality form.
--
-- configuracoes.CERTIFICADO_PFX holds the laboratory's PKCS#12 certificate
-- (as Brazilian A1 certificates come) in Base64, CERTIFICADO_SENHA its
-- password enciphered like SMTP_SENHA; both empty: PDFs are not signed.
-- cad_funcionarios.FUNCAO is the employee's function as printed under a
-- signature; configuracoes_responsavel names, per form (FO047, FO049, ...),
-- the employee who authorises it.
--
-- Safe to run again.

SET SESSION system_versioning_alter_history = KEEP;

ALTER TABLE configuracoes
  ADD COLUMN IF NOT EXISTS CERTIFICADO_PFX MEDIUMTEXT NULL,
  ADD COLUMN IF NOT EXISTS CERTIFICADO_SENHA VARCHAR(512) NULL,
  ADD COLUMN IF NOT EXISTS CERTIFICADO_NOME VARCHAR(255) NULL;

ALTER TABLE cad_funcionarios
  ADD COLUMN IF NOT EXISTS FUNCAO VARCHAR(80) NULL;

CREATE TABLE IF NOT EXISTS configuracoes_responsavel (
  FORMULARIO      VARCHAR(30) NOT NULL,
  COD_FUNCIONARIO INT NULL,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (FORMULARIO),
  KEY ix_configuracoes_responsavel_funcionario (COD_FUNCIONARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;
