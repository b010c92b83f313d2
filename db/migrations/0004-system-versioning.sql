-- Turns on the history of every business table in a database created before
-- the tables were system-versioned (see the note at the top of schema.sql).
--
--   (applied by db/quenlora-migrate)
--
-- Run as an account that may ALTER the tables. The rows stay as they are and
-- become the first version of their history; nothing earlier can be
-- recovered. Safe to run again: tables that already keep their history, and
-- tables that do not exist, are left alone. Each table is rebuilt once (a
-- copy), so on a large database run it outside working hours.

DELIMITER //

CREATE OR REPLACE PROCEDURE quenlora_versionar(IN tabela VARCHAR(64))
BEGIN
  IF EXISTS (SELECT 1 FROM information_schema.TABLES
             WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = tabela AND TABLE_TYPE = 'BASE TABLE') THEN
    SET @quenlora_sql = CONCAT('ALTER TABLE `', REPLACE(tabela, '`', '``'), '` ADD SYSTEM VERSIONING');
    PREPARE quenlora_st FROM @quenlora_sql;
    EXECUTE quenlora_st;
    DEALLOCATE PREPARE quenlora_st;
  END IF;
END//

DELIMITER ;

CALL quenlora_versionar('cad_analise');
CALL quenlora_versionar('cad_bancos');
CALL quenlora_versionar('cad_clientes');
CALL quenlora_versionar('cad_engenheiro');
CALL quenlora_versionar('cad_clientes_engenheiro');
CALL quenlora_versionar('cad_fornecedor');
CALL quenlora_versionar('cad_funcionarios');
CALL quenlora_versionar('cad_forma_pagamento');
CALL quenlora_versionar('cad_condicao_pagamento');
CALL quenlora_versionar('cad_contas');
CALL quenlora_versionar('cad_matriz');
CALL quenlora_versionar('cad_parametros');
CALL quenlora_versionar('cad_consideracoes');
CALL quenlora_versionar('cad_patrimonio');
CALL quenlora_versionar('cad_portaria');
CALL quenlora_versionar('cad_portaria_param');
CALL quenlora_versionar('cad_emitente');
CALL quenlora_versionar('configuracoes');
CALL quenlora_versionar('cad_usuario');
CALL quenlora_versionar('proposta_comercial');
CALL quenlora_versionar('proposta_ponto_coleta');
CALL quenlora_versionar('proposta_parametro');
CALL quenlora_versionar('proposta_consideracao');
CALL quenlora_versionar('solicitacao_ensaio');
CALL quenlora_versionar('solicitacao_ponto_coleta');
CALL quenlora_versionar('solicitacao_parametro');
CALL quenlora_versionar('solicitacao_analise');
CALL quenlora_versionar('expedicao_saida');
CALL quenlora_versionar('expedicao_patrimonio');
CALL quenlora_versionar('finan_contas_pagar');
CALL quenlora_versionar('finan_contas_receber');
CALL quenlora_versionar('finan_faturamento');
CALL quenlora_versionar('finan_transacoes');
CALL quenlora_versionar('finan_trans_contas');

-- Earlier passwords are not kept: the password column stays out of the
-- history (changing a versioned table's columns needs the KEEP setting).
SET SESSION system_versioning_alter_history = KEEP;
ALTER TABLE cad_usuario
  MODIFY SENHA VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL WITHOUT SYSTEM VERSIONING;
SET SESSION system_versioning_alter_history = ERROR;

DROP PROCEDURE quenlora_versionar;
