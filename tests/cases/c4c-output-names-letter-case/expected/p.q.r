oldp
w2 <home>/P.Q.R Y
