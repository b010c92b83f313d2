-- Test requests searched by number within a period read the index alone:
-- the number sits beside the date. The new index serves every query the
-- date index served, so that one goes.
SET SESSION system_versioning_alter_history = KEEP;

ALTER TABLE solicitacao_ensaio
  ADD INDEX IF NOT EXISTS ix_solicitacao_data_numero (DATA, NUMERO_SOLICIT),
  DROP INDEX IF EXISTS ix_solicitacao_data;
