-- The request keeps the contact typed on it ("Contato"), which until now was
-- shown from the client and typed into nowhere. Existing requests start with
-- the client's contact, which is what their window showed.
SET SESSION system_versioning_alter_history = KEEP;

ALTER TABLE solicitacao_ensaio ADD COLUMN IF NOT EXISTS CONTATO VARCHAR(100) NULL AFTER ID_ENGENHEIRO;

UPDATE solicitacao_ensaio s
  JOIN cad_clientes c ON c.CODIGO = s.SOLICIT_CLIENTE
   SET s.CONTATO = c.CONTATO
 WHERE s.CONTATO IS NULL AND c.CONTATO IS NOT NULL;
