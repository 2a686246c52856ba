run proj
