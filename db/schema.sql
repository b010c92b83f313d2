-- Quenlora laboratory database (MariaDB 10.11 / MySQL 8, InnoDB, utf8mb4).
--
-- The client writes table names in any letter case, so the server must run
-- with lower_case_table_names=1; every table here is created in lower case.
-- No foreign-key constraints: the client stores 0 or an empty value in
-- optional references (a point without a resolution, a movement without a
-- client) and deletes children itself before their parent. Every reference
-- column is indexed instead.
--
-- History: every business table is system-versioned (WITH SYSTEM VERSIONING):
-- the database itself keeps each earlier version of a row, with the time it
-- stopped being current, for inserts, updates and deletes. The row's user
-- column (ID_USUARIO, USUARIO in expedicao_saida) names the lab user of each
-- version; the service writes it before a delete, in the same transaction.
-- `verify` (the program's own bookkeeping) and cad_usuarios_permissoes (whose
-- ID_USUARIO is the holder of the right, not its author) are not versioned;
-- nor is cad_usuario.SENHA, so that earlier passwords are not kept. Changing
-- the structure of a versioned table needs
-- SET SESSION system_versioning_alter_history = KEEP first.
-- db/upgrade-2026-12-system-versioning.sql turns versioning on for a database made by an earlier version.
--
-- Money: DECIMAL(15,2). Numeric flags: INT (1/0). Flags that must read back
-- as true/false: BOOLEAN (TINYINT(1)).

SET NAMES utf8mb4;
SET FOREIGN_KEY_CHECKS = 0;

-- Registrations -------------------------------------------------------------

CREATE TABLE IF NOT EXISTS cad_analise (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  COD_INTERNO     VARCHAR(30) NULL,
  ANALISE_CRITICA TEXT NULL,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_analise_cod_interno (COD_INTERNO),
  KEY ix_cad_analise_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_bancos (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  codCOMPE        VARCHAR(10) NULL,
  banco           VARCHAR(120) NULL,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_bancos_banco (banco),
  KEY ix_cad_bancos_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_clientes (
  CODIGO              INT NOT NULL AUTO_INCREMENT,
  COD_INTERNO         VARCHAR(30) NULL,
  NOME_DO_CLIENTE     VARCHAR(150) NULL,
  NOME_FANTASIA       VARCHAR(150) NULL,
  RAZAO_SOCIAL        VARCHAR(150) NULL,
  CNPJ                VARCHAR(20) NULL,
  CPF                 VARCHAR(20) NULL,
  PESSOA              VARCHAR(10) NULL,
  INSCRICAO_ESTADUAL  VARCHAR(30) NULL,
  INSCRICAO_MUNICIPAL VARCHAR(30) NULL,
  ENDERECO            VARCHAR(150) NULL,
  NUMERO              VARCHAR(20) NULL,
  COMPLEMENTO         VARCHAR(100) NULL,
  BAIRRO              VARCHAR(80) NULL,
  CEP                 VARCHAR(10) NULL,
  CIDADE              VARCHAR(80) NULL,
  UF                  CHAR(2) NULL,
  TELEFONE            VARCHAR(20) NULL,
  CELULAR             VARCHAR(20) NULL,
  FAX                 VARCHAR(20) NULL,
  EMAIL               VARCHAR(150) NULL,
  CONTATO             VARCHAR(100) NULL,
  ID_USUARIO          INT NULL,
  DATA_ALTERACAO      DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_clientes_razao (RAZAO_SOCIAL),
  KEY ix_cad_clientes_cnpj (CNPJ),
  KEY ix_cad_clientes_cod_interno (COD_INTERNO),
  KEY ix_cad_clientes_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_engenheiro (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  NOME            VARCHAR(120) NULL,
  TELEFONE        VARCHAR(20) NULL,
  EMAIL           VARCHAR(150) NULL,
  OBS             TEXT NULL,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_engenheiro_nome (NOME),
  KEY ix_cad_engenheiro_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_clientes_engenheiro (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  ID_CLIENTE      INT NULL,
  ID_ENGENHEIRO   INT NULL,
  NOME_ENGENHEIRO VARCHAR(120) NULL,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_cli_eng_cliente (ID_CLIENTE),
  KEY ix_cad_cli_eng_engenheiro (ID_ENGENHEIRO),
  KEY ix_cad_cli_eng_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_fornecedor (
  CODIGO              INT NOT NULL AUTO_INCREMENT,
  STATUS              INT NOT NULL DEFAULT 1,
  COD_INTERNO         VARCHAR(30) NULL,
  FORNECEDOR          VARCHAR(150) NULL,
  NOME_FANTASIA       VARCHAR(150) NULL,
  RAZAO_SOCIAL        VARCHAR(150) NULL,
  CNPJ                VARCHAR(20) NULL,
  INSCRICAO_ESTADUAL  VARCHAR(30) NULL,
  INSCRICAO_MUNICIPAL VARCHAR(30) NULL,
  CEP                 VARCHAR(10) NULL,
  ENDERECO            VARCHAR(150) NULL,
  NUMERO              VARCHAR(20) NULL,
  COMPLEMENTO         VARCHAR(100) NULL,
  BAIRRO              VARCHAR(80) NULL,
  CIDADE              VARCHAR(80) NULL,
  UF                  CHAR(2) NULL,
  TELEFONE            VARCHAR(20) NULL,
  CELULAR             VARCHAR(20) NULL,
  EMAIL               VARCHAR(150) NULL,
  ID_USUARIO          INT NULL,
  DATA_ALTERACAO      DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_fornecedor_nome (FORNECEDOR),
  KEY ix_cad_fornecedor_razao (RAZAO_SOCIAL),
  KEY ix_cad_fornecedor_cnpj (CNPJ),
  KEY ix_cad_fornecedor_status (STATUS),
  KEY ix_cad_fornecedor_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_funcionarios (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  NOME            VARCHAR(120) NULL,
  STATUS          BOOLEAN NOT NULL DEFAULT 1,
  DATA_CADASTRO   DATE NULL DEFAULT (CURRENT_DATE),
  CEP             VARCHAR(10) NULL,
  ENDERECO        VARCHAR(150) NULL,
  NUMERO          VARCHAR(20) NULL,
  COMPLEMENTO     VARCHAR(100) NULL,
  BAIRRO          VARCHAR(80) NULL,
  CIDADE          VARCHAR(80) NULL,
  TELEFONE        VARCHAR(20) NULL,
  CELULAR         VARCHAR(20) NULL,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_funcionarios_nome (NOME),
  KEY ix_cad_funcionarios_status (STATUS),
  KEY ix_cad_funcionarios_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_forma_pagamento (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  FORMA_PAGAMENTO VARCHAR(80) NULL,
  STATUS          INT NOT NULL DEFAULT 1,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_forma_pagamento_nome (FORMA_PAGAMENTO),
  KEY ix_cad_forma_pagamento_status (STATUS),
  KEY ix_cad_forma_pagamento_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_condicao_pagamento (
  CODIGO             INT NOT NULL AUTO_INCREMENT,
  CONDICAO_PAGAMENTO VARCHAR(80) NULL,
  FORMA_PAGAMENTO    INT NULL,
  MAX_PARCELA        INT NOT NULL DEFAULT 1,
  PERIODICIDADE      VARCHAR(20) NULL DEFAULT 'MENSAL',
  STATUS             INT NOT NULL DEFAULT 1,
  ID_USUARIO         INT NULL,
  DATA_ALTERACAO     DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_condicao_pagamento_nome (CONDICAO_PAGAMENTO),
  KEY ix_cad_condicao_pagamento_forma (FORMA_PAGAMENTO),
  KEY ix_cad_condicao_pagamento_status (STATUS),
  KEY ix_cad_condicao_pagamento_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_contas (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  NOME_CONTA      VARCHAR(100) NULL,
  TIPO_CONTA      VARCHAR(40) NULL,
  CONTA_BANCARIA  BOOLEAN NOT NULL DEFAULT 0,
  BANCO           INT NULL,
  AGENCIA         VARCHAR(20) NULL,
  NUMERO_CONTA    VARCHAR(30) NULL,
  LIMITE          DECIMAL(15,2) NULL DEFAULT 0.00,
  SALDO_INICIAL   DECIMAL(15,2) NULL DEFAULT 0.00,
  SALDO_ATUAL     DECIMAL(15,2) NULL DEFAULT 0.00,
  STATUS          INT NOT NULL DEFAULT 1,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_contas_nome (NOME_CONTA),
  KEY ix_cad_contas_banco (BANCO),
  KEY ix_cad_contas_status (STATUS),
  KEY ix_cad_contas_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_matriz (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  DESCRICAO       VARCHAR(120) NULL,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_matriz_descricao (DESCRICAO),
  KEY ix_cad_matriz_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_parametros (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  COD_INTERNO     VARCHAR(30) NULL,
  PARAMETRO       VARCHAR(150) NULL,
  METODOLOGIA     VARCHAR(200) NULL,
  UNIDADE         VARCHAR(30) NULL,
  CUSTO           DECIMAL(15,2) NULL DEFAULT 0.00,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_parametros_parametro (PARAMETRO),
  KEY ix_cad_parametros_metodologia (METODOLOGIA),
  KEY ix_cad_parametros_cod_interno (COD_INTERNO),
  KEY ix_cad_parametros_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_consideracoes (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  COD_INTERNO     VARCHAR(30) NULL,
  CONSIDERACAO    TEXT NULL,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_consideracoes_cod_interno (COD_INTERNO),
  KEY ix_cad_consideracoes_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_patrimonio (
  CODIGO              INT NOT NULL AUTO_INCREMENT,
  COD_INTERNO         VARCHAR(30) NULL,
  SERIE               VARCHAR(60) NULL,
  OBJETO              VARCHAR(150) NULL,
  CATEGORIA           VARCHAR(60) NULL,
  MODELO              VARCHAR(80) NULL,
  DEPARTAMENTO        VARCHAR(80) NULL,
  CONSERVACAO         VARCHAR(40) NULL,
  RESPONSAVEL         INT NULL,
  NFE_COMPRA          VARCHAR(30) NULL,
  DATA_COMPRA         DATE NULL,
  CUSTO_ULTIMA_COMPRA DECIMAL(15,2) NULL DEFAULT 0.00,
  CUSTO_ATUAL         DECIMAL(15,2) NULL DEFAULT 0.00,
  DATA_CADASTRO       DATE NULL DEFAULT (CURRENT_DATE),
  EMUSO               BOOLEAN NOT NULL DEFAULT 0,
  STATUS              INT NOT NULL DEFAULT 1,
  ID_USUARIO          INT NULL,
  DATA_ALTERACAO      DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_patrimonio_responsavel (RESPONSAVEL),
  KEY ix_cad_patrimonio_serie (SERIE),
  KEY ix_cad_patrimonio_objeto (OBJETO),
  KEY ix_cad_patrimonio_cod_interno (COD_INTERNO),
  KEY ix_cad_patrimonio_status (STATUS),
  KEY ix_cad_patrimonio_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_portaria (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  DESCRICAO       VARCHAR(200) NULL,
  DATA_CADASTRO   DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_portaria_descricao (DESCRICAO),
  KEY ix_cad_portaria_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_portaria_param (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  COD_PORTARIA    INT NULL,
  COD_PARAM       INT NULL,
  PARAMETRO       VARCHAR(150) NULL,
  UNIDADE         VARCHAR(30) NULL,
  METODOLOGIA     VARCHAR(200) NULL,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_portaria_param_portaria (COD_PORTARIA, PARAMETRO),
  KEY ix_cad_portaria_param_param (COD_PARAM),
  KEY ix_cad_portaria_param_parametro (PARAMETRO),
  KEY ix_cad_portaria_param_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS cad_emitente (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  NOME_FANTASIA   VARCHAR(150) NULL,
  RAZAO_SOCIAL    VARCHAR(150) NULL,
  CNPJ            VARCHAR(20) NULL,
  I_E             VARCHAR(30) NULL,
  I_E_M           VARCHAR(30) NULL,
  CEP             VARCHAR(10) NULL,
  ENDERECO        VARCHAR(150) NULL,
  Numero          VARCHAR(20) NULL,
  Complemento     VARCHAR(100) NULL,
  Bairro          VARCHAR(80) NULL,
  CIDADE          VARCHAR(80) NULL,
  UF              CHAR(2) NULL,
  TELEFONE        VARCHAR(20) NULL,
  CELULAR         VARCHAR(20) NULL,
  EMIAL           VARCHAR(150) NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_emitente_fantasia (NOME_FANTASIA),
  KEY ix_cad_emitente_razao (RAZAO_SOCIAL),
  KEY ix_cad_emitente_cnpj (CNPJ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

-- Configuration and control ---------------------------------------------------

CREATE TABLE IF NOT EXISTS configuracoes (
  CODIGO                 INT NOT NULL AUTO_INCREMENT,
  EMPRESA                VARCHAR(150) NULL,
  PROPOSTA_TELEFONE      VARCHAR(40) NULL,
  PROPOSTA_EMAIL         VARCHAR(150) NULL,
  PROPOSTA_CIDADE        VARCHAR(80) NULL,
  SOLICITACAO_DECLARACAO TEXT NULL,
  FO_047                 VARCHAR(40) NULL,
  FO_047_ASSINATURTA     VARCHAR(40) NULL,
  FO_047_VALOR_PONTO     VARCHAR(40) NULL,
  FO_047_VALOR_TOTAL     VARCHAR(40) NULL,
  FO_047_VALOR_UNITARIO  VARCHAR(40) NULL,
  FO_049_REV             VARCHAR(40) NULL,
  FO_049_A_REV           VARCHAR(40) NULL,
  FO_049_DECLARACAO_REV  VARCHAR(40) NULL,
  FO_049_INCERTEZA_REV   VARCHAR(40) NULL,
  FO_005_REV             VARCHAR(40) NULL,
  FO_102A_REV            VARCHAR(40) NULL,
  FO_102B_REV            VARCHAR(40) NULL,
  FO_102C_REV            VARCHAR(40) NULL,
  FO_102D_REV            VARCHAR(40) NULL,
  SMTP_HOST              VARCHAR(150) NULL,
  SMTP_PORTA             VARCHAR(5) NULL,
  SMTP_SEGURANCA         VARCHAR(10) NULL,
  SMTP_USUARIO           VARCHAR(150) NULL,
  SMTP_SENHA             VARCHAR(512) NULL,
  SMTP_REMETENTE         VARCHAR(150) NULL,
  ID_USUARIO             INT NULL,
  DATA_ALTERACAO         DATETIME NULL,
  PRIMARY KEY (CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS verify (
  Codigo                      INT NOT NULL,
  LastUpdateFinanCRVencimento DATE NULL,
  LastUpdateFinanCPVencimento DATE NULL,
  PRIMARY KEY (Codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- SENHA holds the enciphered password as hexadecimal text and is compared for
-- equality: a binary collation keeps that comparison exact.
CREATE TABLE IF NOT EXISTS cad_usuario (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  USUARIO         VARCHAR(60) NULL,
  SENHA           VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL WITHOUT SYSTEM VERSIONING,
  NOME_COMPLETO   VARCHAR(150) NULL,
  FUNCIONARIO     INT NULL,
  FUNCAO          VARCHAR(80) NULL,
  STATUS          INT NOT NULL DEFAULT 1,
  ID_USUARIO      INT NULL,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_usuario_usuario (USUARIO),
  KEY ix_cad_usuario_nome (NOME_COMPLETO),
  KEY ix_cad_usuario_funcionario (FUNCIONARIO),
  KEY ix_cad_usuario_status (STATUS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

-- Permission keys are component names and are compared exactly.
CREATE TABLE IF NOT EXISTS cad_usuarios_permissoes (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  ID_USUARIO      INT NULL,
  ACESSO          VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_cad_usuarios_permissoes_usuario (ID_USUARIO, CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Commercial proposals ----------------------------------------------------------

CREATE TABLE IF NOT EXISTS proposta_comercial (
  CODIGO           INT NOT NULL AUTO_INCREMENT,
  N_PROPOSTA       VARCHAR(30) NULL,
  COD_CLIENTE      INT NULL,
  DATA             DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  DIST_LABORATORIO VARCHAR(40) NULL,
  MOTIVO_SOLICITA  VARCHAR(255) NULL,
  QTD_PONTO        INT NULL,
  OBS              TEXT NULL,
  VLOR_PROPOSTA    DECIMAL(15,2) NULL DEFAULT 0.00,
  ID_USUARIO       INT NULL,
  DATA_ALTERACAO   DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_proposta_comercial_numero (N_PROPOSTA),
  KEY ix_proposta_comercial_cliente (COD_CLIENTE),
  KEY ix_proposta_comercial_data (DATA),
  KEY ix_proposta_comercial_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS proposta_ponto_coleta (
  CODIGO                 INT NOT NULL AUTO_INCREMENT,
  COD_PROPOSTA_COMERCIAL INT NULL,
  LOCAL_COLETA           VARCHAR(200) NULL,
  COD_MATRIZ             INT NULL,
  COD_PORTARIA           INT NULL,
  COD_IDENTIFICADOR      VARCHAR(10) NULL,
  ADD_PARAMETRO          CHAR(1) NULL DEFAULT 'S',
  ID_FRASCO              VARCHAR(30) NULL,
  VLR_UNITARIO           DECIMAL(15,2) NULL DEFAULT 0.00,
  VLR_TOTAL              DECIMAL(15,2) NULL DEFAULT 0.00,
  ID_USUARIO             INT NULL,
  DATA_ALTERACAO         DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_proposta_ponto_proposta (COD_PROPOSTA_COMERCIAL, ID_FRASCO),
  KEY ix_proposta_ponto_matriz (COD_MATRIZ),
  KEY ix_proposta_ponto_portaria (COD_PORTARIA),
  KEY ix_proposta_ponto_identificador (COD_IDENTIFICADOR),
  KEY ix_proposta_ponto_local (LOCAL_COLETA),
  KEY ix_proposta_ponto_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS proposta_parametro (
  CODIGO                    INT NOT NULL AUTO_INCREMENT,
  COD_PROPOSTA_COMERCIAL    INT NULL,
  COD_PROPOSTA_PONTO_COLETA INT NULL,
  COD_PARAMETRO             INT NULL,
  COD_IDENTIFICADOR         VARCHAR(10) NULL,
  ID_USUARIO                INT NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_proposta_parametro_proposta (COD_PROPOSTA_COMERCIAL),
  KEY ix_proposta_parametro_ponto (COD_PROPOSTA_PONTO_COLETA),
  KEY ix_proposta_parametro_parametro (COD_PARAMETRO),
  KEY ix_proposta_parametro_identificador (COD_IDENTIFICADOR),
  KEY ix_proposta_parametro_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS proposta_consideracao (
  CODIGO           INT NOT NULL AUTO_INCREMENT,
  COD_PROPOSTA     INT NULL,
  COD_CONSIDERACAO INT NULL,
  CONSIDERACAO     TEXT NULL,
  ID_USUARIO       INT NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_proposta_consideracao_proposta (COD_PROPOSTA, COD_CONSIDERACAO),
  KEY ix_proposta_consideracao_consideracao (COD_CONSIDERACAO),
  KEY ix_proposta_consideracao_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

-- Test requests -------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS solicitacao_ensaio (
  CODIGO                  INT NOT NULL AUTO_INCREMENT,
  NUMERO_SOLICIT          VARCHAR(30) NULL,
  DATA                    DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  SOLICIT_CLIENTE         INT NULL,
  ID_ENGENHEIRO           INT NULL,
  COD_PROPOSTA_COMERCIAL  INT NULL,
  PROP_COMERCIAL          VARCHAR(30) NULL,
  PROPOSTA                CHAR(1) NULL DEFAULT 'S',
  COPIARPROPOSTA          INT NOT NULL DEFAULT 0,
  USO_PREVISTO            VARCHAR(255) NULL,
  EXIGENCIA               VARCHAR(255) NULL,
  DIST_APRO_LAB           VARCHAR(40) NULL,
  AMOSTRAGEM              VARCHAR(100) NULL,
  QTD_AMOSTRA             INT NULL,
  PRAZO_COLETA            VARCHAR(60) NULL,
  REALIZA_ENSAIOS         VARCHAR(100) NULL,
  FORMA_ENTREGA_REL       VARCHAR(100) NULL,
  FORMA_AUT_CLIENTE       VARCHAR(100) NULL,
  RESULTADO_AVALIACAO     VARCHAR(255) NULL,
  AGENDAMENTO             VARCHAR(100) NULL,
  RESPONSAVEL_ATENDIMENTO VARCHAR(100) NULL,
  VALOR_TOTAL             DECIMAL(15,2) NULL DEFAULT 0.00,
  COD_FORMA_PAGAMENTO     INT NULL,
  FORMA_PAGAMENTO         VARCHAR(80) NULL,
  OBS                     TEXT NULL,
  ADD_PONTO_COLETA        CHAR(1) NULL,
  ADD_PARAMETROS          CHAR(1) NULL,
  STATUS                  CHAR(1) NOT NULL DEFAULT 'A',
  FINANCEIRO              VARCHAR(3) NOT NULL DEFAULT 'NÃO',
  EM_COLETA               INT NOT NULL DEFAULT 0,
  COLETOU                 INT NOT NULL DEFAULT 0,
  DATA_FECHAMENTO         DATETIME NULL,
  USUARIO_FECHAMENTO      INT NULL,
  DATA_REABERTURA         DATETIME NULL,
  USUARIO_REABERTURA      INT NULL,
  ID_USUARIO              INT NULL,
  DATA_ALTERACAO          DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_solicitacao_numero (NUMERO_SOLICIT),
  KEY ix_solicitacao_data (DATA),
  KEY ix_solicitacao_cliente (SOLICIT_CLIENTE),
  KEY ix_solicitacao_engenheiro (ID_ENGENHEIRO),
  KEY ix_solicitacao_proposta (COD_PROPOSTA_COMERCIAL),
  KEY ix_solicitacao_forma_pagamento (COD_FORMA_PAGAMENTO),
  KEY ix_solicitacao_status (STATUS),
  KEY ix_solicitacao_financeiro (FINANCEIRO, DATA),
  KEY ix_solicitacao_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS solicitacao_ponto_coleta (
  CODIGO                 INT NOT NULL AUTO_INCREMENT,
  COD_SOLICITACAO_ENSAIO INT NULL,
  LOCAL_COLETA           VARCHAR(200) NULL,
  COD_MATRIZ             INT NULL,
  COD_PORTARIA           INT NULL,
  COD_IDENTIFICADOR      VARCHAR(10) NULL,
  ADD_PARAMETRO          CHAR(1) NULL DEFAULT 'S',
  ID_FRASCO              VARCHAR(30) NULL,
  ID_AMOSTRA             VARCHAR(30) NULL,
  VALOR_AMOSTRA          DECIMAL(15,2) NULL DEFAULT 0.00,
  COORD_LONG             VARCHAR(30) NULL,
  COORD_LAT              VARCHAR(30) NULL,
  ID_USUARIO             INT NULL,
  DATA_ALTERACAO         DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_solicitacao_ponto_solicitacao (COD_SOLICITACAO_ENSAIO, ID_FRASCO),
  KEY ix_solicitacao_ponto_matriz (COD_MATRIZ),
  KEY ix_solicitacao_ponto_portaria (COD_PORTARIA),
  KEY ix_solicitacao_ponto_identificador (COD_IDENTIFICADOR),
  KEY ix_solicitacao_ponto_local (LOCAL_COLETA),
  KEY ix_solicitacao_ponto_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS solicitacao_parametro (
  CODIGO                       INT NOT NULL AUTO_INCREMENT,
  COD_SOLICITACAO_ENSAIO       INT NULL,
  COD_SOLICITACAO_PONTO_COLETA INT NULL,
  COD_PARAMETRO                INT NULL,
  COD_IDENTIFICADOR            VARCHAR(10) NULL,
  ID_USUARIO                   INT NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_solicitacao_parametro_solicitacao (COD_SOLICITACAO_ENSAIO),
  KEY ix_solicitacao_parametro_ponto (COD_SOLICITACAO_PONTO_COLETA),
  KEY ix_solicitacao_parametro_parametro (COD_PARAMETRO),
  KEY ix_solicitacao_parametro_identificador (COD_IDENTIFICADOR),
  KEY ix_solicitacao_parametro_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS solicitacao_analise (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  COD_SOLICITACAO INT NULL,
  COD_ANALISE     INT NULL,
  ANALISE_CRITICA TEXT NULL,
  ID_USUARIO      INT NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_solicitacao_analise_solicitacao (COD_SOLICITACAO),
  KEY ix_solicitacao_analise_analise (COD_ANALISE),
  KEY ix_solicitacao_analise_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

-- Equipment dispatch ----------------------------------------------------------------

CREATE TABLE IF NOT EXISTS expedicao_saida (
  CODIGO             INT NOT NULL AUTO_INCREMENT,
  COD_SOLICITACAO    INT NULL,
  NUMERO_SOLICITACAO VARCHAR(30) NULL,
  COD_CLIENTE        INT NULL,
  FUNCIONARIO        INT NULL,
  DATACADASTRO       DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  DATASAIDA          DATETIME NULL,
  STATUS             INT NOT NULL DEFAULT 1,
  DATAHORARETORNO    DATETIME NULL,
  USUARIO_RETORNO    INT NULL,
  OBS                TEXT NULL,
  USUARIO            INT NULL,
  DATA_ALTERACAO     DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_expedicao_saida_solicitacao (COD_SOLICITACAO),
  KEY ix_expedicao_saida_numero (NUMERO_SOLICITACAO),
  KEY ix_expedicao_saida_cliente (COD_CLIENTE),
  KEY ix_expedicao_saida_funcionario (FUNCIONARIO),
  KEY ix_expedicao_saida_status (STATUS, DATASAIDA),
  KEY ix_expedicao_saida_datasaida (DATASAIDA),
  KEY ix_expedicao_saida_usuario (USUARIO),
  KEY ix_expedicao_saida_usuario_retorno (USUARIO_RETORNO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS expedicao_patrimonio (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  EXPEDICAO_SAIDA INT NULL,
  PATRIMONIO      INT NULL,
  DATACADASTRO    DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  DATA_SAIDA      DATETIME NULL,
  USUARIO_SAIDA   INT NULL,
  DATA_ENTRADA    DATETIME NULL,
  USUARIO_ENTRADA INT NULL,
  VOLTOU          BOOLEAN NOT NULL DEFAULT 0,
  DATA_ALTERACAO  DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_expedicao_patrimonio_saida (EXPEDICAO_SAIDA),
  KEY ix_expedicao_patrimonio_patrimonio (PATRIMONIO),
  KEY ix_expedicao_patrimonio_usuario_saida (USUARIO_SAIDA),
  KEY ix_expedicao_patrimonio_usuario_entrada (USUARIO_ENTRADA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

-- Finance -----------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS finan_contas_pagar (
  CODIGO             INT NOT NULL AUTO_INCREMENT,
  DATA_LANCAMENTO    DATE NULL DEFAULT (CURRENT_DATE),
  DATA_VENCIMENTO    DATE NULL,
  TIPO_DESPESA       VARCHAR(80) NULL,
  DESCRICAO          TEXT NULL,
  NOTA_FISCAL        VARCHAR(60) NULL,
  FORNECEDOR         INT NULL,
  FORMA_PAGAMENTO    INT NULL,
  CONDICAO_PAGAMENTO INT NULL,
  VALOR              DECIMAL(15,2) NULL DEFAULT 0.00,
  JUROSMULTA         DECIMAL(15,2) NULL DEFAULT 0.00,
  VALORTOTAL         DECIMAL(15,2) NULL DEFAULT 0.00,
  QTDPARCELAS        VARCHAR(15) NULL,
  OBSERVACAO         TEXT NULL,
  SITUACAO           CHAR(1) NOT NULL DEFAULT 'A',
  DATA_PAGAMENTO     DATE NULL,
  ID_CONTA           INT NULL,
  ID_USUARIO         INT NULL,
  DATA_ALTERACAO     DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_finan_cp_vencimento (DATA_VENCIMENTO, CODIGO),
  KEY ix_finan_cp_situacao (SITUACAO, DATA_VENCIMENTO),
  KEY ix_finan_cp_fornecedor (FORNECEDOR),
  KEY ix_finan_cp_forma (FORMA_PAGAMENTO),
  KEY ix_finan_cp_condicao (CONDICAO_PAGAMENTO),
  KEY ix_finan_cp_conta (ID_CONTA),
  KEY ix_finan_cp_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS finan_contas_receber (
  CODIGO             INT NOT NULL AUTO_INCREMENT,
  DATA_LANCAMENTO    DATE NULL DEFAULT (CURRENT_DATE),
  DATA_VENCIMENTO    DATE NULL,
  CLIENTE            INT NULL,
  DESCRICAO          TEXT NULL,
  NUMERO_NFSE        VARCHAR(60) NULL,
  SOLICITACAO        INT NULL,
  FORMA_PAGAMENTO    INT NULL,
  CONDICAO_PAGAMENTO INT NULL,
  VALOR              DECIMAL(15,2) NULL DEFAULT 0.00,
  JUROSMULTA         DECIMAL(15,2) NULL DEFAULT 0.00,
  VALORTOTAL         DECIMAL(15,2) NULL DEFAULT 0.00,
  QTDPARCELAS        VARCHAR(15) NULL,
  OBSERVACAO         TEXT NULL,
  SITUACAO           CHAR(1) NOT NULL DEFAULT 'A',
  DATA_PAGAMENTO     DATE NULL,
  ID_CONTA           INT NULL,
  ID_USUARIO         INT NULL,
  DATA_ALTERACAO     DATETIME NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_finan_cr_vencimento (DATA_VENCIMENTO, CODIGO),
  KEY ix_finan_cr_situacao (SITUACAO, DATA_VENCIMENTO),
  KEY ix_finan_cr_cliente (CLIENTE),
  KEY ix_finan_cr_solicitacao (SOLICITACAO),
  KEY ix_finan_cr_forma (FORMA_PAGAMENTO),
  KEY ix_finan_cr_condicao (CONDICAO_PAGAMENTO),
  KEY ix_finan_cr_conta (ID_CONTA),
  KEY ix_finan_cr_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS finan_faturamento (
  CODIGO             INT NOT NULL AUTO_INCREMENT,
  DATA               DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  COD_CLIENTE        INT NULL,
  COD_SOLICITACAO    INT NULL,
  NUMERO_NFSE        VARCHAR(60) NULL,
  VALOR              DECIMAL(15,2) NULL DEFAULT 0.00,
  AMOSTRAS           TEXT NULL,
  OBS                TEXT NULL,
  FORMA_PAGAMENTO    INT NULL,
  CONDICAO_PAGAMENTO INT NULL,
  VENCIMENTO_BOLETO  DATE NULL,
  ID_USUARIO         INT NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_finan_faturamento_data (DATA, CODIGO),
  KEY ix_finan_faturamento_cliente (COD_CLIENTE),
  KEY ix_finan_faturamento_solicitacao (COD_SOLICITACAO),
  KEY ix_finan_faturamento_forma (FORMA_PAGAMENTO),
  KEY ix_finan_faturamento_condicao (CONDICAO_PAGAMENTO),
  KEY ix_finan_faturamento_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS finan_transacoes (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  REALIZADA_EM    DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  TIPO            CHAR(1) NULL,
  DESCRICAO       TEXT NULL,
  ID_CONTA        INT NULL,
  ID_CLIENTE      INT NULL,
  ID_FORNECEDOR   INT NULL,
  SALDO_ANTERIOR  DECIMAL(15,2) NULL DEFAULT 0.00,
  VALOR_TRANSACAO DECIMAL(15,2) NULL DEFAULT 0.00,
  SALDO_ATUAL     DECIMAL(15,2) NULL DEFAULT 0.00,
  ID_USUARIO      INT NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_finan_transacoes_conta (ID_CONTA, REALIZADA_EM),
  KEY ix_finan_transacoes_realizada (REALIZADA_EM),
  KEY ix_finan_transacoes_cliente (ID_CLIENTE),
  KEY ix_finan_transacoes_fornecedor (ID_FORNECEDOR),
  KEY ix_finan_transacoes_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

CREATE TABLE IF NOT EXISTS finan_trans_contas (
  CODIGO          INT NOT NULL AUTO_INCREMENT,
  DATA_TRANS      DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  DESCRICAO       TEXT NULL,
  VALOR_TRANS     DECIMAL(15,2) NULL DEFAULT 0.00,
  ID_CONTA_SAI    INT NULL,
  ID_CONTA_ENTRA  INT NULL,
  ID_USUARIO      INT NULL,
  PRIMARY KEY (CODIGO),
  KEY ix_finan_trans_contas_data (DATA_TRANS),
  KEY ix_finan_trans_contas_sai (ID_CONTA_SAI),
  KEY ix_finan_trans_contas_entra (ID_CONTA_ENTRA),
  KEY ix_finan_trans_contas_usuario (ID_USUARIO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci WITH SYSTEM VERSIONING;

-- The service's own bookkeeping ---------------------------------------------

-- Outcome of each write request that carried a request id, written in the
-- same transaction as the write: a client that lost the answer repeats the
-- request with the same id and gets this answer instead of a second write.
CREATE TABLE IF NOT EXISTS pooler_request (
  ID              VARCHAR(64) NOT NULL,
  ANSWER          LONGTEXT NOT NULL,
  CREATED_AT      DATETIME NOT NULL,
  PRIMARY KEY (ID),
  KEY ix_pooler_request_created (CREATED_AT)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

SET FOREIGN_KEY_CHECKS = 1;
