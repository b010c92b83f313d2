-- The first versioned schema: the tables, keys and indexes that db/schema.sql
-- created before the schema kept a version. A database made by any earlier
-- Quenlora already has them, so this step only records that fact; the steps
-- after it bring such a database up to date.
SELECT 1;
